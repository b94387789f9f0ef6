/*
 * Runs the phase in which the robot is put together, and undoes what a run leaves behind. Entry
 * brings the settings buttons, cameras, grid items and menu back to their starting condition and
 * binds the UI events last; exit unbinds them. From then on the UI drives everything: the settings
 * handlers change a service and redraw from it, and the Start handler asks the assembler whether
 * the robot can be built before moving to the falling state.
 */
#include "Infrastructure/States/RobotAssemblingState.h"

#include <string>

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Models/Robot/Robot.h"
#include "Models/VirtualCamera.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/TutorialManager/ITutorialManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/VibrationController/IVibrationController.h"
#include "UI/InfoPopup.h"
#include "UI/UI.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
#include "engine/core/Log.h"

namespace Vorplex {

namespace {
// Indices for the camera manager. The falling state has its own constant for the same follow
// camera, so the two must change together.
constexpr int kGridCamera = 0;
constexpr int kFollowCamera = 1;
}  // namespace

void RobotAssemblingState::Enter() {
    UpdateUISettingsVibroButton();
    UpdateUISettingsSoundButton();
    cameraManager->SelectVirtualCamera(kGridCamera);
    // Comes before the robot is destroyed, so the follow camera is not left aimed at a robot that
    // is going away.
    ResetFollowCamera();
    TryToDestroyRobot();
    // Counterpart of HideAllCellItems, which the falling state calls once the robot is launched.
    if (RobotAssembler* assembler = assemblingSystemAdapter->RobotAssembler()) assembler->ShowAllCellItems();
    playerController->Enable();
    UI* ui = uiFactory->UI();
    ui->ShowMainMenu();
    ui->MainMenu()->ActivateStartButton();
    tutorialManager->TryToStartAssemblingTutorial();
    SignEvents();
}

void RobotAssemblingState::Exit() {
    RemoveEvents();
}

void RobotAssemblingState::MainMenu_OnSettingsButtonClicked() {
    uiFactory->UI()->ShowSettingsWindow();
}

// CanCreateRobot both decides and fills in the message, which the popup shows on refusal.
void RobotAssemblingState::MainMenu_OnStartButtonClicked() {
    RobotAssembler* assembler = assemblingSystemAdapter->RobotAssembler();
    std::string message;
    if (assembler && assembler->CanCreateRobot(message)) {
        // Leaving first: the run state builds and launches the robot as it enters.
        gameStateMachine->Enter<RobotFallingState>();
        // By now the falling state is current, but this handler is still running on the old state,
        // which must therefore stay alive across the move. The next entry here activates the
        // button again.
        uiFactory->UI()->MainMenu()->DeactivateStartButton();
        return;
    }
    if (InfoPopup* popup = uiFactory->UI()->MainMenu()->InfoPopup()) popup->Show(message);
    Engine::Log::Info("Can't create robot");
}

void RobotAssemblingState::SettingsWindow_OnCloseButtonClicked() {
    uiFactory->UI()->ShowMainMenu();
}

// Toggles first and then reads the result back, so the button shows the controller's setting
// rather than keeping a copy of its own.
void RobotAssemblingState::SettingsWindow_OnVibroButtonClicked() {
    vibrationController->ToggleVibro();
    UpdateUISettingsVibroButton();
}

void RobotAssemblingState::SettingsWindow_OnSoundButtonClicked() {
    soundManager->ToggleSounds();
    UpdateUISettingsSoundButton();
}

void RobotAssemblingState::UpdateUISettingsVibroButton() {
    SettingsWindow* settings = uiFactory->UI()->SettingsWindow();
    if (vibrationController->IsVibroEnabled())
        settings->DisplayVibroOn();
    else
        settings->DisplayVibroOff();
}

void RobotAssemblingState::UpdateUISettingsSoundButton() {
    SettingsWindow* settings = uiFactory->UI()->SettingsWindow();
    if (soundManager->IsSoundEnabled())
        settings->DisplaySoundsOn();
    else
        settings->DisplaySoundsOff();
}

// With its target cleared, the follow camera is put where the grid camera stands instead of where
// the last run ended. Only the position is copied, and nothing moves if either camera is missing.
void RobotAssemblingState::ResetFollowCamera() {
    cameraManager->SetVirtualCameraTarget(kFollowCamera, nullptr);
    VirtualCamera* grid = cameraManager->GetCamera(kGridCamera);
    VirtualCamera* follow = cameraManager->GetCamera(kFollowCamera);
    if (grid && follow) follow->transform()->SetPosition(grid->transform()->position());
}

// Does nothing when there is no assembler or no robot, so entry works whether or not a run came
// before.
void RobotAssemblingState::TryToDestroyRobot() {
    if (RobotAssembler* assembler = assemblingSystemAdapter->RobotAssembler())
        if (Robot* robot = assembler->CurrentRobot()) robot->Destruct();
}

void RobotAssemblingState::SignEvents() {
    UI* ui = uiFactory->UI();
    MainMenu* menu = ui->MainMenu();
    SettingsWindow* settings = ui->SettingsWindow();
    settingsButtonClicked.Listen(menu->OnSettingsButtonClicked, menu,
                                 [this] { MainMenu_OnSettingsButtonClicked(); });
    startButtonClicked.Listen(menu->OnStartButtonClicked, menu, [this] { MainMenu_OnStartButtonClicked(); });
    closeButtonClicked.Listen(settings->OnCloseButtonClicked, settings,
                              [this] { SettingsWindow_OnCloseButtonClicked(); });
    vibroButtonClicked.Listen(settings->OnVibroButtonClicked, settings,
                              [this] { SettingsWindow_OnVibroButtonClicked(); });
    soundButtonClicked.Listen(settings->OnSoundButtonClicked, settings,
                              [this] { SettingsWindow_OnSoundButtonClicked(); });
}

// Mirrors SignEvents: an event added there needs its Stop here, or its handler could still fire
// after the state is left.
void RobotAssemblingState::RemoveEvents() {
    settingsButtonClicked.Stop();
    startButtonClicked.Stop();
    closeButtonClicked.Stop();
    vibroButtonClicked.Stop();
    soundButtonClicked.Stop();
}

}  // namespace Vorplex
