/*
 * Opens scenes by name in a coroutine and reports progress and completion through callbacks. The
 * initial and main loads both go through LoadSceneAsync, which clears the two loaded flags and
 * starts the routine; their wrapped callback sets the matching flag before it calls the caller's.
 * A load of some other scene by name sets neither flag.
 */
#include "Services/SceneLoader/SceneLoader.h"

#include "engine/scene/SceneManager.h"

namespace Vorplex {

Engine::Scene* SceneLoader::GetActiveScene() const {
    auto* scenes = Engine::SceneManager::Current();
    return scenes ? scenes->GetActiveScene() : nullptr;
}

void SceneLoader::LoadSceneAsync(const std::string& sceneName, ProgressCallback onLoading,
                                 LoadedCallback onLoaded) {
    // Cleared before the routine starts: when the scene is already open, onLoaded can run inside
    // StartCoroutine and set a flag that a later reset would wipe.
    isInitialSceneLoaded = false;
    isMainSceneLoaded = false;
    coroutineRunner->StartCoroutine(LoadSceneRoutine(sceneName, std::move(onLoading), std::move(onLoaded)));
}

void SceneLoader::LoadInitialSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) {
    LoadSceneAsync(initialSceneName, std::move(onLoading), [this, onLoaded = std::move(onLoaded)] {
        isInitialSceneLoaded = true;
        if (onLoaded) onLoaded();
    });
}

void SceneLoader::LoadMainSceneAsync(ProgressCallback onLoading, LoadedCallback onLoaded) {
    LoadSceneAsync(mainSceneName, std::move(onLoading), [this, onLoaded = std::move(onLoaded)] {
        isMainSceneLoaded = true;
        if (onLoaded) onLoaded();
    });
}

// The name and callbacks are taken by value because the coroutine outlives the call that started
// it, and references could dangle after the first wait.
Engine::Routine SceneLoader::LoadSceneRoutine(std::string sceneName, ProgressCallback onLoading,
                                              LoadedCallback onLoaded) {
    auto* scenes = Engine::SceneManager::Current();
    // The scene asked for is already open: done at once, inside the call that asked.
    if (scenes->GetActiveScene() && scenes->GetActiveScene()->name() == sceneName) {
        if (onLoaded) onLoaded();
        co_return;
    }
    auto operation = scenes->LoadSceneAsync(sceneName);
    while (!operation->isDone) {
        co_await Engine::NextFrame{};
        // Reported after the frame's wait, so the last report can come when the operation is
        // already done.
        if (onLoading) onLoading(operation->progress);
    }
    if (onLoaded) onLoaded();
}

}  // namespace Vorplex
