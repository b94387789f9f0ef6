#pragma once

#include "Infrastructure/IState.h"
#include "engine/core/Subscription.h"

namespace Vorplex {

class GameStateMachine;
class AssemblingSystemAdapter;
class HUD;
class ICameraManager;
class ICurrencyController;
class ILevelsGenerator;
class IPlayerProgressManager;
class ITutorialManager;
class IUIFactory;
class IUpdateProvider;
class NewRecordManager;
class Robot;
class RobotAssembler;

// The run: builds the robot from the grid, launches it, follows it with the camera and measures every
// frame how far it has got. It ends at the finish (level completed), one second of real time after the
// robot is destroyed (level failed), when the robot has got no farther for a while (level failed: stuck
// in a pit or come to rest, it would otherwise never end), or on the HUD's home button (back to the grid).
class RobotFallingState : public IState {
public:
    static constexpr float kFailedDelay = 1.f;
    // Game seconds (a paused or slowed game counts slowly) in which the run's best distance must grow by
    // kStallDistance metres for the run to go on.
    static constexpr float kStallSeconds = 6.f;
    static constexpr float kStallDistance = 0.5f;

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

    void Enter() override;
    // Also drops a pending move to the failed state: a run left for the grid stays left.
    void Exit() override;

    // Bound exactly while the state is current.
    void HUD_OnHomeButtonClicked();
    void RobotOnDestroyed();
    void RobotOnFinishReached();
    void OnUpdate();
    void RobotOnJump(Robot* robot);
    void RobotOnDamage();
    void RobotOnSpinCountChanged(int count);

private:
    void ResetTraveledDistance();
    void UpdateTraveledDistance(const Robot& robot);
    void UpdateProgressBar(const Robot& robot);
    void UpdateSpinsProgress(const Robot& robot);
    // Enters the failed state once the run has stalled.
    void EndIfStalled(const Robot& robot);
    void SelectFinishCamera();
    void SignEvents();
    void RemoveEvents();
    RobotAssembler* Assembler() const;
    Robot* CurrentRobot() const;
    HUD* Hud() const;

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

    // The best distance when it last grew by the stall distance, and the game time since.
    float stallMark_ = 0.f;
    float stallClock_ = 0.f;

    Engine::Subscription<> homeButtonClicked, robotDestroyed, robotFinishReached, update, robotDamage;
    Engine::Subscription<Robot*> robotJump;
    Engine::Subscription<int> robotSpinCountChanged;
};

}  // namespace Vorplex
