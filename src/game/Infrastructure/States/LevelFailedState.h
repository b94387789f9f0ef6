#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class ILevelsGenerator;
class IPlayerController;
class IPlayerProgressManager;
class IUIFactory;

// A failed level's result. Its behaviour comes with the result windows.
class LevelFailedState : public IState {
public:
    LevelFailedState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                     IPlayerController* playerController, ILevelsGenerator* levelsGenerator,
                     IPlayerProgressManager* playerProgressManager)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          playerController(playerController),
          levelsGenerator(levelsGenerator),
          playerProgressManager(playerProgressManager) {}

    void Enter() override {}
    void Exit() override {}

private:
    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    ILevelsGenerator* levelsGenerator;
    IPlayerProgressManager* playerProgressManager;
};

}  // namespace Vorplex
