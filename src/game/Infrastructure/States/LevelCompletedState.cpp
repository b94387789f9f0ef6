/*
 * Celebrates a finished level, shows the reward window after a delay and returns to
 * RobotAssemblingState once the reward is received. Enter arms a delayed call and a listener; Exit
 * cancels both and has the next level spawned.
 */
#include "Infrastructure/States/LevelCompletedState.h"

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Models/Fireworks.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/UI.h"
#include "UI/Windows/CompletedWindow.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

void LevelCompletedState::Enter() {
    playerController->Disable();
    if (Fireworks* fireworks = effectsFactory->Fireworks()) fireworks->StartFireworks();
    // Alone among the services here, the sound manager may be null.
    if (soundManager) {
        soundManager->PlayCue(SoundCue::LevelComplete);
        soundManager->PlayCue(SoundCue::Fireworks);
    }
    UI* ui = uiFactory->UI();
    // The id lets Exit cancel the call if the state ends before the window is due.
    Engine::Tweens::DelayedCall(
        kWindowDelay, [ui] { ui->ShowCompletedWindow(); }, true)
        .SetId(this);
    ResetMaxTraveledDistance();
    AssignEvents();
}

void LevelCompletedState::Exit() {
    Engine::Tweens::Kill(this);
    // Not awaited: the grid is shown while the next course is being built.
    levelsGenerator->SpawnNextLevel();
    // Follows the spawn call, which is therefore made while the number is still that of the
    // finished level.
    levelsGenerator->IncrementCurrentLevelNumber();
    RemoveEvents();
}

void LevelCompletedState::CompletedWindow_OnRewardReceived() {
    // Runs Exit inside this callback, so the listener is stopped while its own event is being
    // handled.
    gameStateMachine->Enter<RobotAssemblingState>();
}

void LevelCompletedState::ResetMaxTraveledDistance() {
    // The record flag marks a best over the attempts at one level.
    playerProgressManager->GetPlayerProgress().MaxDistanceTraveled = 0.f;
}

void LevelCompletedState::AssignEvents() {
    CompletedWindow* window = uiFactory->UI()->CompletedWindow();
    rewardReceived.Listen(window->OnRewardReceived, window, [this] { CompletedWindow_OnRewardReceived(); });
}

void LevelCompletedState::RemoveEvents() {
    rewardReceived.Stop();
}

}  // namespace Vorplex
