/*
 * Contract for a service that spawns levels and, being saveable too, remembers how far the player
 * has come. Starting and random level templates are counted and chosen separately. Some spawn
 * calls return a task that the caller can await; the others return nothing, so their callers have
 * to rely on the spawned event to learn of the new level.
 */
#pragma once

#include <cstdint>

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace Vorplex {

class Level;
class IPlayerProgressManager;
class ISceneLoader;
class IAssetsProvider;

class ILevelsGenerator : public IService, public ISaveable {
public:
    virtual Level* CurrentLevel() const = 0;
    virtual std::int32_t CurrentLevelNumber() const = 0;
    virtual int StartingLevelPrefabsCount() const = 0;
    virtual int RandomLevelPrefabsCount() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsLevelSpawned() const = 0;
    virtual Engine::Event<Level*>& OnLevelSpawned() = 0;

    virtual void Construct(IPlayerProgressManager* playerProgressManager, ISceneLoader* sceneLoader,
                           IAssetsProvider* assetsProvider) = 0;
    virtual void Initialize() = 0;
    virtual Engine::Task<> RespawnCurrentLevel() = 0;
    virtual void SpawnNextLevel() = 0;
    virtual void SpawnRandomLevel(int randomLevelIndex) = 0;
    virtual Engine::Task<> SpawnStartingLevel(int startingLevelIndex) = 0;
    virtual void IncrementCurrentLevelNumber() = 0;
};

}  // namespace Vorplex
