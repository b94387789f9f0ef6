#pragma once

#include "Infrastructure/IState.h"
#include "engine/core/Subscription.h"
#include "engine/core/Task.h"

namespace Vorplex {

class GameStateMachine;
class ILevelsGenerator;
class IPlayerController;
class IPlayerProgressManager;
class ISoundManager;
class IUIFactory;

// A failed level: the game-over window at once, and once its reward is collected the grid again, with the
// same level being rebuilt.
class LevelFailedState : public IState {
public:
    LevelFailedState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                     IPlayerController* playerController, ILevelsGenerator* levelsGenerator,
                     IPlayerProgressManager* playerProgressManager, ISoundManager* soundManager = nullptr)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          playerController(playerController),
          levelsGenerator(levelsGenerator),
          playerProgressManager(playerProgressManager),
          soundManager(soundManager) {}

    void Enter() override;
    // Returns at once; the same level is rebuilt in the background.
    void Exit() override;

    void GameOverWindowOnRewardReceived();

private:
    Engine::Task<> RespawnAndRemoveEvents();
    void AssignEvents();
    void RemoveEvents();

    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    ILevelsGenerator* levelsGenerator;
    IPlayerProgressManager* playerProgressManager;
    ISoundManager* soundManager;
    Engine::Subscription<> rewardReceived;
};

}  // namespace Vorplex
