/*
 * Conducts one run from launch to its end. Entry creates the robot, aims the camera, clears the
 * last run's measurements and only then binds the events. After that, the per-frame update
 * measures progress and watches for a stall, while robot and HUD events lead to the failed,
 * completed or assembling state. The player progress record carries the distance between the
 * measuring, display and stall steps. A tween identified by this state stands for a failure that
 * is already waiting to happen.
 */
#include "Infrastructure/States/RobotFallingState.h"

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Models/Level.h"
#include "Models/Robot/Robot.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/NewRecordManager/NewRecordManager.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/TutorialManager/ITutorialManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/UpdateProvider/IUpdateProvider.h"
#include "SpinsProgressBar/SpinsProgressBar.h"
#include "UI/ProgressBar.h"
#include "UI/UI.h"
#include "UI/Windows/HUD.h"
#include "Utilities/Utilities.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

namespace {
// The follow index must agree with the one in the assembling state, which clears and repositions
// the same camera.
constexpr int kFollowCamera = 1;
constexpr int kFinishCamera = 2;
}  // namespace

RobotAssembler* RobotFallingState::Assembler() const {
    return assemblingSystemAdapter->RobotAssembler();
}

// Looked up afresh at each use rather than stored, so callers see the assembler's present robot,
// or null when there is none.
Robot* RobotFallingState::CurrentRobot() const {
    RobotAssembler* assembler = Assembler();
    return assembler ? assembler->CurrentRobot() : nullptr;
}

HUD* RobotFallingState::Hud() const {
    return uiFactory->UI()->HUD();
}

void RobotFallingState::Enter() {
    UI* ui = uiFactory->UI();
    Hud()->SetLevel(levelsGenerator->CurrentLevelNumber());
    ui->ShowHUD();

    RobotAssembler* assembler = Assembler();
    // Creation comes first because launching, the camera target and the robot subscriptions in
    // SignEvents all need the robot to exist.
    assembler->CreateRobot();
    assembler->LaunchRobot();
    assembler->HideAllCellItems();

    Robot* robot = assembler->CurrentRobot();
    cameraManager->SetVirtualCameraTarget(kFollowCamera, robot ? robot->transform() : nullptr);
    cameraManager->SnapCameraToTarget(kFollowCamera);
    cameraManager->SelectVirtualCamera(kFollowCamera);

    tutorialManager->TryToStartSpinTutorial();
    tutorialManager->TryToStartHeadTutorial();
    newRecordManager->ShowFlag();
    ResetTraveledDistance();
    // A mark left from an earlier run would end this one early: with 80 still stored, the clock
    // would not restart until 80.5 metres, and the run would fail after six seconds.
    stallMark_ = stallClock_ = 0.f;
    SignEvents();
}

void RobotFallingState::Exit() {
    RemoveEvents();
    // Leaving for the grid within the second after a destruction must not reach the failed state.
    Engine::Tweens::Kill(this);
}

// Clears the run's own figures but keeps MaxDistanceTraveled, which spans runs.
void RobotFallingState::ResetTraveledDistance() {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    progress.DistanceTraveled = 0.f;
    progress.DistanceTraveledNormalized = 0.f;
    newRecordManager->Clear();
    // The HUD still shows the last run until the first measurement.
    HUD* hud = Hud();
    hud->SetDistance(0.f);
    if (ProgressBar* bar = hud->ProgressBar()) bar->UpdateFillNow(0.f);
}

// Distance is measured first because the HUD text and the stall check read it. The stall check
// stays last because it may leave the state, after which no further step should act on this run.
void RobotFallingState::OnUpdate() {
    const Robot* robot = CurrentRobot();
    if (!robot) return;
    UpdateTraveledDistance(*robot);
    UpdateProgressBar(*robot);
    UpdateSpinsProgress(*robot);
    EndIfStalled(*robot);
}

void RobotFallingState::EndIfStalled(const Robot& robot) {
    // A destroyed robot's failure is already on its way, after its second.
    if (Engine::Tweens::IsTweening(this)) return;
    // Measured on the best distance, so rolling back and forth does not count as progress. With
    // the mark at 10, reaching 10.4 leaves the clock running, while 10.5 moves the mark there and
    // restarts it.
    const float best = playerProgressManager->GetPlayerProgress().DistanceTraveled;
    if (best >= stallMark_ + kStallDistance) {
        stallMark_ = best;
        stallClock_ = 0.f;
        return;
    }
    stallClock_ += Engine::Time::DeltaTime();
    if (stallClock_ < kStallSeconds) return;
    // Over as a lost robot's run is, with the reward for the distance it reached.
    newRecordManager->TryToShowFlagAt(robot.Position().x);
    gameStateMachine->Enter<LevelFailedState>();
}

// Straight-line distance from the assembler, height included, kept as a maximum: after 12 metres,
// falling back to 11 leaves 12. The all-time maximum can only grow when the run's own best does.
void RobotFallingState::UpdateTraveledDistance(const Robot& robot) {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    const float a = Engine::Vector3::Distance(robot.Position(), Assembler()->transform()->position());
    if (a <= progress.DistanceTraveled) return;
    progress.DistanceTraveled = a;
    if (a > progress.MaxDistanceTraveled) progress.MaxDistanceTraveled = a;
}

// The bar uses the robot's present position and can fall back, while the distance text shows the
// run's best. With the finish 100 metres away, a robot at 50 gives 2500 of 10000, a quarter of the
// bar.
void RobotFallingState::UpdateProgressBar(const Robot& robot) {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    const Engine::Vector3 origin = Assembler()->transform()->position();
    const float r2 = (robot.Position() - origin).SqrMagnitude();
    const Level* level = levelsGenerator->CurrentLevel();
    const Engine::Transform* finish = level ? level->Finish() : nullptr;
    const float f2 = finish ? (finish->position() - origin).SqrMagnitude() : 0.f;
    // Squared distances on purpose: the bar fills slowly at first and quickly near the end.
    progress.DistanceTraveledNormalized = Utilities::Normalize(r2, 0.f, f2, false, true);
    HUD* hud = Hud();
    if (ProgressBar* bar = hud->ProgressBar()) bar->UpdateFillNow(progress.DistanceTraveledNormalized);
    hud->SetDistance(progress.DistanceTraveled);
}

// One full turn fills the bar, so 90 degrees gives 0.25. After a head shot the fill is left as it
// was.
void RobotFallingState::UpdateSpinsProgress(const Robot& robot) {
    if (robot.IsHeadShot()) return;
    if (SpinsProgressBar* spins = Hud()->SpinsProgressBar())
        spins->SetFill(Utilities::Normalize(robot.CurrentRotationAmount(), 0.f, 360.f, false, true));
}

void RobotFallingState::HUD_OnHomeButtonClicked() {
    // The assembling state's entry removes the robot.
    gameStateMachine->Enter<RobotAssemblingState>();
}

void RobotFallingState::RobotOnDestroyed() {
    // A destruction reported after the machine has moved on must not pull another state into
    // failure.
    if (gameStateMachine->CurrentState() != this) return;
    // A second destruction within the second starts the wait again rather than adding a second move.
    Engine::Tweens::Kill(this);
    // Tagged with this state so that Exit can cancel the wait and EndIfStalled can tell that a
    // failure is already pending.
    Engine::Tweens::DelayedCall(
        kFailedDelay, [this] { gameStateMachine->Enter<LevelFailedState>(); }, true)
        .SetId(this);
    if (const Robot* robot = CurrentRobot()) newRecordManager->TryToShowFlagAt(robot->Position().x);
}

// Leaving through Exit also cancels a pending failure, so a robot destroyed just before it reaches
// the finish still completes the level.
void RobotFallingState::RobotOnFinishReached() {
    SelectFinishCamera();
    gameStateMachine->Enter<LevelCompletedState>();
}

void RobotFallingState::RobotOnJump(Robot*) {}

void RobotFallingState::RobotOnDamage() {
    if (const Robot* robot = CurrentRobot()) newRecordManager->TryToShowFlagAt(robot->Position().x);
}

void RobotFallingState::RobotOnSpinCountChanged(int count) {
    if (SpinsProgressBar* spins = Hud()->SpinsProgressBar()) spins->SetCount(count);
}

// The camera is aimed and snapped before it is selected, as in Enter, so the view switches to one
// already in place.
void RobotFallingState::SelectFinishCamera() {
    const Level* level = levelsGenerator->CurrentLevel();
    cameraManager->SetVirtualCameraTarget(kFinishCamera, level ? level->Finish() : nullptr);
    cameraManager->SnapCameraToTarget(kFinishCamera);
    cameraManager->SelectVirtualCamera(kFinishCamera);
}

void RobotFallingState::SignEvents() {
    HUD* hud = Hud();
    homeButtonClicked.Listen(hud->OnHomeButtonClicked, hud, [this] { HUD_OnHomeButtonClicked(); });
    // The provider is held through its interface, so its engine object is found by a cast, which
    // yields null if it has none.
    update.Listen(updateProvider->OnUpdate(), dynamic_cast<const Engine::Object*>(updateProvider),
                  [this] { OnUpdate(); });
    Robot* robot = CurrentRobot();
    // The home button and the update are bound before this return, so the player can still go back
    // to the grid without a robot.
    if (!robot) return;
    robotDestroyed.Listen(robot->OnDestroyed, robot, [this] { RobotOnDestroyed(); });
    robotFinishReached.Listen(robot->OnFinishReached, robot, [this] { RobotOnFinishReached(); });
    robotJump.Listen(robot->OnJump, robot, [this](Robot* r) { RobotOnJump(r); });
    robotDamage.Listen(robot->OnDamage, robot, [this] { RobotOnDamage(); });
    robotSpinCountChanged.Listen(robot->OnSpinCountChanged, robot,
                                 [this](int count) { RobotOnSpinCountChanged(count); });
}

void RobotFallingState::RemoveEvents() {
    homeButtonClicked.Stop();
    update.Stop();
    robotDestroyed.Stop();
    robotFinishReached.Stop();
    robotJump.Stop();
    robotDamage.Stop();
    robotSpinCountChanged.Stop();
}

}  // namespace Vorplex
