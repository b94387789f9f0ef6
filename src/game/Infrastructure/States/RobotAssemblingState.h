#pragma once

#include "Infrastructure/IState.h"
#include "engine/core/Subscription.h"

namespace Vorplex {

class GameStateMachine;
class AssemblingSystemAdapter;
class ICameraManager;
class IPlayerController;
class ISoundManager;
class ITutorialManager;
class IUIFactory;
class IVibrationController;
class MainMenu;
class SettingsWindow;

// The grid phase, where the player builds the robot: the grid camera, the main menu with its Start button,
// and the settings window's switches. Start leaves for the run only with a robot that can be built.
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

    void Enter() override;
    void Exit() override;

    // Bound exactly while the state is current.
    void MainMenu_OnSettingsButtonClicked();
    void MainMenu_OnStartButtonClicked();
    void SettingsWindow_OnCloseButtonClicked();
    void SettingsWindow_OnVibroButtonClicked();
    void SettingsWindow_OnSoundButtonClicked();

private:
    void UpdateUISettingsVibroButton();
    void UpdateUISettingsSoundButton();
    void ResetFollowCamera();
    void TryToDestroyRobot();
    void SignEvents();
    void RemoveEvents();

    GameStateMachine* gameStateMachine;
    IUIFactory* uiFactory;
    IPlayerController* playerController;
    IVibrationController* vibrationController;
    ISoundManager* soundManager;
    ICameraManager* cameraManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
    ITutorialManager* tutorialManager;
    Engine::Subscription<> settingsButtonClicked, startButtonClicked, closeButtonClicked, vibroButtonClicked,
        soundButtonClicked;
};

}  // namespace Vorplex
