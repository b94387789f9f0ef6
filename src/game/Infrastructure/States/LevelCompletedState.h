#pragma once

#include "Infrastructure/IState.h"
#include "engine/core/Subscription.h"

namespace Vorplex {

class GameStateMachine;
class IEffectsFactory;
class ILevelsGenerator;
class IPlayerController;
class IPlayerProgressManager;
class ISoundManager;
class IUIFactory;

// A completed level: fireworks, the completed window a second later, and once its reward is collected the
// grid again, with the next level being built.
class LevelCompletedState : public IState {
public:
    static constexpr float kWindowDelay = 1.f;

    LevelCompletedState(GameStateMachine* gameStateMachine, IUIFactory* uiFactory,
                        IPlayerController* playerController, ILevelsGenerator* levelsGenerator,
                        IEffectsFactory* effectsFactory, IPlayerProgressManager* playerProgressManager,
                        ISoundManager* soundManager = nullptr)
        : gameStateMachine(gameStateMachine),
          uiFactory(uiFactory),
          playerController(playerController),
          levelsGenerator(levelsGenerator),
          effectsFactory(effectsFactory),
          playerProgressManager(playerProgressManager),
          soundManager(soundManager) {}

    void Enter() override;
    // Also drops the window's pending opening, should the state be left within its second.
    void Exit() override;

    void CompletedWindow_OnRewardReceived();

private:
    void ResetMaxTraveledDistance();
    void AssignEvents();
    void RemoveEvents();

    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    ILevelsGenerator* levelsGenerator;
    IEffectsFactory* effectsFactory;
    IPlayerProgressManager* playerProgressManager;
    ISoundManager* soundManager;
    Engine::Subscription<> rewardReceived;
};

}  // namespace Vorplex
