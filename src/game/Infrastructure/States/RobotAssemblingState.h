#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class AssemblingSystemAdapter;
class ICameraManager;
class IPlayerController;
class ISoundManager;
class ITutorialManager;
class IUIFactory;
class IVibrationController;

// The grid phase, where the player builds the robot. What it shows and enables comes with the grid.
class RobotAssemblingState : public IState {
public:
    RobotAssemblingState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                         IPlayerController* playerController, IVibrationController* vibrationController,
                         ISoundManager* soundManager, ICameraManager* cameraManager,
                         AssemblingSystemAdapter* assemblingSystemAdapter, ITutorialManager* tutorialManager)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          playerController(playerController),
          vibrationController(vibrationController),
          soundManager(soundManager),
          cameraManager(cameraManager),
          assemblingSystemAdapter(assemblingSystemAdapter),
          tutorialManager(tutorialManager) {}

    void Enter() override {}
    void Exit() override {}

private:
    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    IVibrationController* vibrationController;
    ISoundManager* soundManager;
    ICameraManager* cameraManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
    ITutorialManager* tutorialManager;
};

}  // namespace Vorplex
