#pragma once

#include <string>

#include "Infrastructure/IService.h"
#include "engine/platform/SaveFile.h"

namespace Vorplex {

class GameStateMachine;
class ServicesLocator;
class IPlayerProgressManager;

class ISaveLoadManager : public IService {
public:
    virtual void Construct(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator,
                           IPlayerProgressManager* playerProgressManager) = 0;

    // The value stored under key as a T, or defaultValue when there is none.
    template <typename T>
    T Load(const std::string& key, const T& defaultValue) {
        return Store().Load<T>(key, defaultValue);
    }
    // Stores value under key with its type, replacing what was there.
    template <typename T>
    void Save(const std::string& key, const T& value) {
        Store().Save<T>(key, value);
    }
    virtual void ClearAllSaves() = 0;

protected:
    virtual Engine::SaveFile& Store() = 0;
};

}  // namespace Vorplex
