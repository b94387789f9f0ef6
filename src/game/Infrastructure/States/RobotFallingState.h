#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class AssemblingSystemAdapter;
class ICameraManager;
class ICurrencyController;
class ILevelsGenerator;
class IPlayerProgressManager;
class ITutorialManager;
class IUIFactory;
class IUpdateProvider;
class NewRecordManager;

// The run. Its behaviour comes with the robot.
class RobotFallingState : public IState {
public:
    RobotFallingState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                      ILevelsGenerator* levelsGenerator, ICameraManager* cameraManager,
                      AssemblingSystemAdapter* assemblingSystemAdapter, IUpdateProvider* updateProvider,
                      IPlayerProgressManager* playerProgressManager, ICurrencyController* currencyController,
                      ITutorialManager* tutorialManager, NewRecordManager* newRecordManager)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          levelsGenerator(levelsGenerator),
          cameraManager(cameraManager),
          assemblingSystemAdapter(assemblingSystemAdapter),
          updateProvider(updateProvider),
          playerProgressManager(playerProgressManager),
          currencyController(currencyController),
          tutorialManager(tutorialManager),
          newRecordManager(newRecordManager) {}

    void Enter() override {}
    void Exit() override {}

private:
    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    ILevelsGenerator* levelsGenerator;
    ICameraManager* cameraManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
    IUpdateProvider* updateProvider;
    IPlayerProgressManager* playerProgressManager;
    ICurrencyController* currencyController;
    ITutorialManager* tutorialManager;
    NewRecordManager* newRecordManager;
};

}  // namespace Vorplex
