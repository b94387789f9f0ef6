#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class IEffectsFactory;
class ILevelsGenerator;
class IPlayerController;
class IPlayerProgressManager;
class IUIFactory;

// A completed level's result. Its behaviour comes with the result windows.
class LevelCompletedState : public IState {
public:
    LevelCompletedState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                        IPlayerController* playerController, ILevelsGenerator* levelsGenerator,
                        IEffectsFactory* effectsFactory, IPlayerProgressManager* playerProgressManager)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          playerController(playerController),
          levelsGenerator(levelsGenerator),
          effectsFactory(effectsFactory),
          playerProgressManager(playerProgressManager) {}

    void Enter() override {}
    void Exit() override {}

private:
    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    ILevelsGenerator* levelsGenerator;
    IEffectsFactory* effectsFactory;
    IPlayerProgressManager* playerProgressManager;
};

}  // namespace Vorplex
