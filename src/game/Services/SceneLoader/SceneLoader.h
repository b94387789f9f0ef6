/*
 * Declares the scene loader that runs its loads on a coroutine runner handed in from outside. The
 * two flags follow the loads asked for through this object, not whichever scene happens to be
 * active.
 */
#pragma once

#include "Services/CoroutineRunner/ICoroutineRunner.h"
#include "Services/SceneLoader/ISceneLoader.h"

namespace Vorplex {

class SceneLoader : public ISceneLoader {
public:
    static constexpr const char* initialSceneName = "Initial";
    static constexpr const char* mainSceneName = "Main";

    explicit SceneLoader(ICoroutineRunner* coroutineRunner) : coroutineRunner(coroutineRunner) {}

    bool IsInitialSceneLoaded() const override { return isInitialSceneLoaded; }
    bool IsMainSceneLoaded() const override { return isMainSceneLoaded; }
    Engine::Scene* GetActiveScene() const override;
    void LoadSceneAsync(const std::string& sceneName, ProgressCallback onLoading,
                        LoadedCallback onLoaded) override;
    void LoadInitialSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) override;
    void LoadMainSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) override;

private:
    // Static, so the routine itself touches no loader state. The flags are set by the callbacks
    // passed to it, which hold the loader's address, so the loader must outlive a running load.
    static Engine::Routine LoadSceneRoutine(std::string sceneName, ProgressCallback onLoading,
                                            LoadedCallback onLoaded);

    // Not owned, and must not be null: LoadSceneAsync calls it directly.
    ICoroutineRunner* coroutineRunner;
    bool isInitialSceneLoaded = false;
    bool isMainSceneLoaded = false;
};

}  // namespace Vorplex
