#pragma once

#include "Infrastructure/IState.h"
#include "engine/core/Routine.h"

namespace Vorplex {

class GameStateMachine;
class ServicesLocator;
class ISceneLoader;
class ISDKManager;
class ILoadingCurtainManager;
class ILevelsGenerator;

// Behind the curtain: opens the main scene, starts the SDK and loads the saved data; whichever of the
// level spawn and the SDK's readiness comes last moves on to the initialization.
class LoadingState : public IState {
public:
    LoadingState(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator,
                 ISceneLoader* sceneLoader, ISDKManager* sdkManager,
                 ILoadingCurtainManager* loadingCurtainManager, ILevelsGenerator* levelsGenerator)
        : gameStateMachine(gameStateMachine),
          servicesLocator(servicesLocator),
          sceneLoader(sceneLoader),
          sdkManager(sdkManager),
          loadingCurtainManager(loadingCurtainManager),
          levelsGenerator(levelsGenerator) {}

    void Enter() override;
    void Exit() override {}

    void OnMainSceneLoaded();
    void OnSDKInitialized();
    void StartInitializationState();

private:
    Engine::Routine SpawnCurrentLevel();

    GameStateMachine* gameStateMachine;
    ServicesLocator* servicesLocator;
    ISceneLoader* sceneLoader;
    ISDKManager* sdkManager;
    ILoadingCurtainManager* loadingCurtainManager;
    ILevelsGenerator* levelsGenerator;
    bool initializationStarted = false;
};

}  // namespace Vorplex
