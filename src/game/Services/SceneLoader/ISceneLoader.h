/*
 * Interface for loading scenes asynchronously and asking which are loaded. The load methods take
 * one callback for progress, given a float, and one for completion, given nothing.
 */
#pragma once

#include <functional>
#include <string>

#include "Infrastructure/IService.h"

namespace Engine {
class Scene;
}

namespace Vorplex {

class ISceneLoader : public IService {
public:
    using ProgressCallback = std::function<void(float)>;
    using LoadedCallback = std::function<void()>;

    virtual bool IsInitialSceneLoaded() const = 0;
    virtual bool IsMainSceneLoaded() const = 0;
    virtual Engine::Scene* GetActiveScene() const = 0;
    // The callbacks may run after this call has returned, so whatever they capture must still be
    // alive then.
    virtual void LoadSceneAsync(const std::string& sceneName, ProgressCallback onLoading,
                                LoadedCallback onLoaded) = 0;
    virtual void LoadInitialSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) = 0;
    virtual void LoadMainSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) = 0;
};

}  // namespace Vorplex
