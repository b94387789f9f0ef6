#pragma once

#include <limits>

#include "Models/Level.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/LevelsGenerator/LevelsQueueRandom.h"
#include "Services/LevelsGenerator/LevelsQueueSequnetial.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// Decides which course is played and puts it into the main scene: the starting levels in order, then
// random ones. Keeps the combined index and the level number in the progress record.
class LevelsGenerator : public Engine::Component, public ILevelsGenerator {
    ENGINE_COMPONENT(LevelsGenerator)

    LevelsQueueSequnetial<Engine::AssetReference> StartingLevelPrefabsQueue;
    LevelsQueueRandom<Engine::AssetReference> RandomLevelPrefabsQueue;

    Level* CurrentLevel() const override { return currentLevel.Get(); }
    std::int32_t CurrentLevelNumber() const override { return currentLevelNumber; }
    int StartingLevelPrefabsCount() const override { return StartingLevelPrefabsQueue.Count(); }
    int RandomLevelPrefabsCount() const override { return RandomLevelPrefabsQueue.Count(); }
    bool IsEmpty() const override {
        return StartingLevelPrefabsCount() == 0 && RandomLevelPrefabsCount() == 0;
    }
    bool IsLevelSpawned() const override { return isLevelSpawned; }
    Engine::Event<Level*>& OnLevelSpawned() override { return onLevelSpawned; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    const Engine::AssetReference& CurrentLevelReference() const { return currentLevelReference; }

    void Construct(IPlayerProgressManager* playerProgressManager, ISceneLoader* sceneLoader,
                   IAssetsProvider* assetsProvider) override;
    void Initialize() override;
    void Load() override;
    void Save() override;
    Engine::Task<> RespawnCurrentLevel() override;
    void SpawnNextLevel() override;
    void SpawnRandomLevel(int randomLevelIndex) override;
    Engine::Task<> SpawnStartingLevel(int startingLevelIndex) override;
    // The number may come from the save as high as an int holds: it stays there rather than wrap.
    void IncrementCurrentLevelNumber() override {
        if (currentLevelNumber < std::numeric_limits<std::int32_t>::max()) ++currentLevelNumber;
    }

private:
    Engine::Task<> SpawnLevel(Engine::AssetReference levelReference);
    Engine::Task<> SpawnNextLevelAsync();
    Engine::Task<> SpawnRandomLevelAsync(int randomLevelIndex);
    void KeepRunning(Engine::Task<> task);

    IPlayerProgressManager* playerProgressManager = nullptr;
    ISceneLoader* sceneLoader = nullptr;
    IAssetsProvider* assetsProvider = nullptr;
    Engine::Weak<Level> currentLevel;
    Engine::AssetReference currentLevelReference;
    int currentLevelIndex = 0;
    std::int32_t currentLevelNumber = 1;
    bool isLevelSpawned = false;
    Engine::Event<Level*> onLevelSpawned;
};

}  // namespace Vorplex
