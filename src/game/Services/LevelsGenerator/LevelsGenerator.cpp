/*
 * Spawns levels from two template queues and tracks the place in them with one shared index, in
 * which the starting levels come first and the random ones follow. The spawn methods choose a
 * template and hand it to SpawnLevel, which swaps the levels and raises the event; they then save
 * the progress. Construct must run before Initialize and Load, which use the services it stores,
 * and Load fills the queues that the spawn methods choose from.
 */
#include "Services/LevelsGenerator/LevelsGenerator.h"

#include <algorithm>

#include "Services/AssetsProvider/IAssetsProvider.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SceneLoader/ISceneLoader.h"
#include "Utilities/Utilities.h"
#include "engine/core/Log.h"

namespace Vorplex {

void LevelsGenerator::Construct(IPlayerProgressManager* playerProgressManager_, ISceneLoader* sceneLoader_,
                                IAssetsProvider* assetsProvider_) {
    playerProgressManager = playerProgressManager_;
    sceneLoader = sceneLoader_;
    assetsProvider = assetsProvider_;
}

void LevelsGenerator::Initialize() {
    // The scene may hold a placeholder course; the first spawn replaces it.
    Engine::Scene* scene = sceneLoader->GetActiveScene();
    currentLevel = Engine::Weak<Level>(scene ? Utilities::GetComponentInTopChildren<Level>(*scene) : nullptr);
}

void LevelsGenerator::Load() {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    const int s = StartingLevelPrefabsCount();
    const int i = progress.CurrentLevelIndex;
    // With 5 starting and 10 random levels, a saved 7 fits as random level 2 and is kept, while a
    // saved 40 fits neither list and becomes 4, the last starting level.
    currentLevelIndex = RandomLevelPrefabsQueue.IsFits(i - s) ? i : std::clamp(i, 0, std::max(0, s - 1));
    StartingLevelPrefabsQueue.Initialize(currentLevelIndex);
    // The queue clamps what it gets: a saved 3 with 5 starting levels passes -2 here, which
    // becomes 0.
    RandomLevelPrefabsQueue.Initialize(i - s);
    currentLevelNumber = progress.CurrentLevelNumber;
}

void LevelsGenerator::Save() {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    progress.CurrentLevelIndex = currentLevelIndex;
    progress.CurrentLevelNumber = currentLevelNumber;
}

// The reference is taken by value so that the coroutine holds its own copy across the wait.
Engine::Task<> LevelsGenerator::SpawnLevel(Engine::AssetReference levelReference) {
    Level* level = co_await assetsProvider->InstantiateAsync<Level>(levelReference);
    // The new course exists before the old one goes.
    if (Level* old = currentLevel.Get()) Engine::Destroy(old->gameObject());
    // Skipped on the first spawn, when no reference has been stored yet.
    if (currentLevelReference.RuntimeKeyIsValid()) assetsProvider->Release(currentLevelReference);
    currentLevel = Engine::Weak<Level>(level);
    currentLevelReference = levelReference;
    isLevelSpawned = true;
    // Raised last, so listeners already find the new level and the spawned flag in place.
    onLevelSpawned.Raise(level);
}

Engine::Task<> LevelsGenerator::RespawnCurrentLevel() {
    if (IsEmpty()) co_return;
    const int s = StartingLevelPrefabsCount();
    if (StartingLevelPrefabsQueue.IsFits(currentLevelIndex)) {
        co_await SpawnLevel(StartingLevelPrefabsQueue.CurrentLevel());
        currentLevelIndex = StartingLevelPrefabsQueue.CurrentLevelIndex();
    } else {
        co_await SpawnLevel(RandomLevelPrefabsQueue.CurrentLevel());
        // Back to the shared index: with 5 starting levels, random level 2 is stored as 7.
        currentLevelIndex = s + RandomLevelPrefabsQueue.CurrentLevelIndex();
    }
    Save();
}

Engine::Task<> LevelsGenerator::SpawnNextLevelAsync() {
    if (IsEmpty()) co_return;
    const int s = StartingLevelPrefabsCount();
    // With 5 starting levels, index 3 moves on to 4 in the starting list, while index 4 would need
    // 5 and goes over to the random queue.
    if (StartingLevelPrefabsQueue.IsFits(currentLevelIndex + 1) || RandomLevelPrefabsQueue.IsEmpty()) {
        // Without random levels the starting list wraps round to its first level.
        co_await SpawnLevel(StartingLevelPrefabsQueue.SelectNextLevelPrefab());
        currentLevelIndex = StartingLevelPrefabsQueue.CurrentLevelIndex();
    } else {
        co_await SpawnLevel(RandomLevelPrefabsQueue.SelectNextLevelPrefab());
        currentLevelIndex = s + RandomLevelPrefabsQueue.CurrentLevelIndex();
    }
    Save();
}

Engine::Task<> LevelsGenerator::SpawnStartingLevel(int startingLevelIndex) {
    if (IsEmpty()) co_return;
    if (StartingLevelPrefabsQueue.IsFits(startingLevelIndex)) {
        currentLevelIndex = startingLevelIndex;
        co_await SpawnLevel(StartingLevelPrefabsQueue.SelectLevelPrefabBy(startingLevelIndex));
        // Numbers count from 1, so starting level index 2 is level number 3.
        currentLevelNumber = startingLevelIndex + 1;
    }
    Save();
}

Engine::Task<> LevelsGenerator::SpawnRandomLevelAsync(int randomLevelIndex) {
    if (IsEmpty()) co_return;
    if (RandomLevelPrefabsQueue.IsFits(randomLevelIndex)) {
        currentLevelIndex = StartingLevelPrefabsCount() + randomLevelIndex;
        co_await SpawnLevel(RandomLevelPrefabsQueue.SelectLevelPrefabBy(randomLevelIndex));
    }
    // An index that does not fit spawns nothing, and the unchanged values are saved again.
    Save();
}

void LevelsGenerator::SpawnNextLevel() {
    KeepRunning(SpawnNextLevelAsync());
}
void LevelsGenerator::SpawnRandomLevel(int randomLevelIndex) {
    KeepRunning(SpawnRandomLevelAsync(randomLevelIndex));
}

void LevelsGenerator::KeepRunning(Engine::Task<> task) {
    // Fire and forget: a running task finishes on its own once its handle is dropped.
    (void)task;
}

}  // namespace Vorplex
