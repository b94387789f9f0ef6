/*
 * Holds the pointers that the state needs to prepare a scene and declares the steps Enter runs in
 * order: camera, event system, UI, then the remaining services. The state has no work of its own
 * after Enter, which has already moved on to the next state when it returns.
 */
#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class ICameraManager;
class IInputController;
class IUIFactory;
class IPlayerController;
class IEffectsFactory;
class ILoadingCurtainManager;
class AssemblingSystemAdapter;

// Wires the opened main scene to the services, then hands over to the grid phase.
class InitializationState : public IState {
public:
    // Only stores the pointers; GameStateMachine::Initialize looks them up before Enter uses them.
    InitializationState(GameStateMachine* gameStateMachine, ICameraManager* cameraManager,
                        IInputController* inputController, IUIFactory* uiFactory,
                        IPlayerController* playerController, IEffectsFactory* effectsFactory,
                        ILoadingCurtainManager* loadingCurtainManager,
                        AssemblingSystemAdapter* assemblingSystemAdapter)
        : gameStateMachine(gameStateMachine),
          cameraManager(cameraManager),
          inputController(inputController),
          uiFactory(uiFactory),
          playerController(playerController),
          effectsFactory(effectsFactory),
          loadingCurtainManager(loadingCurtainManager),
          assemblingSystemAdapter(assemblingSystemAdapter) {}

    void Enter() override;
    // Empty because Enter leaves no listener or tween of this state to undo.
    void Exit() override {}

    // Throws std::logic_error without a main camera that carries a CameraAgent.
    void FindAndSetMainCamera();
    void InitializeEventSystem();
    void CreateOrFindUI();

private:
    GameStateMachine* gameStateMachine;
    ICameraManager* cameraManager;
    IInputController* inputController;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    IEffectsFactory* effectsFactory;
    ILoadingCurtainManager* loadingCurtainManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
};

}  // namespace Vorplex
