/*
 * Shows a lost run's result and waits for the window to report its reward collected, which moves
 * the machine on to the assembling state. Leaving starts the rebuild of the level, and the
 * window's subscription is held until that rebuild completes.
 */
#include "Infrastructure/States/LevelFailedState.h"

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/UI.h"
#include "UI/Windows/GameOverWindow.h"

namespace Vorplex {

void LevelFailedState::Enter() {
    UI* ui = uiFactory->UI();
    // The run's greatest distance, not where the robot was lost.
    ui->GameOverWindow()->SetDistance(playerProgressManager->GetPlayerProgress().DistanceTraveled);
    ui->ShowGameOverWindow();
    // The sound manager is optional; the constructor defaults it to null.
    if (soundManager) soundManager->PlayCue(SoundCue::LevelFailed);
    playerController->Disable();
    AssignEvents();
}

void LevelFailedState::Exit() {
    // Fire and forget: a running task finishes on its own once its handle is dropped.
    (void)RespawnAndRemoveEvents();
}

// Resumes after Exit has returned and then uses this state's subscription, so the state object
// must outlive the rebuild.
Engine::Task<> LevelFailedState::RespawnAndRemoveEvents() {
    co_await levelsGenerator->RespawnCurrentLevel();
    RemoveEvents();
}

void LevelFailedState::GameOverWindowOnRewardReceived() {
    gameStateMachine->Enter<RobotAssemblingState>();
}

void LevelFailedState::AssignEvents() {
    GameOverWindow* window = uiFactory->UI()->GameOverWindow();
    rewardReceived.Listen(window->OnRewardReceived, window, [this] { GameOverWindowOnRewardReceived(); });
}

void LevelFailedState::RemoveEvents() {
    rewardReceived.Stop();
}

}  // namespace Vorplex
