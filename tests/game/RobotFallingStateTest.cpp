// The run state in the started game: what entering sets up, the distance and the bars every frame, and
// the three ways out (the finish, a destruction, the home button).
#include <gtest/gtest.h>

#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Models/Level.h"
#include "Models/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "support/StartedGame.h"

using namespace Vorplex;
using namespace TestSupport;

namespace {

class GameInRun : public StartedGame {
public:
    // Goes through the Start button like a player, so each test begins with the robot built and
    // the run state current.
    GameInRun() {
        Put(kFirstRobot);
        PressStart();
    }

    // The distances in these tests are measured from the assembler's position, not from wherever
    // the robot happens to be.
    Engine::Vector3 LaunchPoint() const { return Assembler()->transform()->position(); }
    Engine::Vector3 FinishPoint() const { return Levels()->CurrentLevel()->Finish()->position(); }
    IState* Completed() const { return Machine()->GetState<LevelCompletedState>(); }
    IState* Failed() const { return Machine()->GetState<LevelFailedState>(); }

    // Held where the test puts it: no physics moves it.
    void Pin() { Robot()->Body()->SetIsKinematic(true); }
    // The frame after the move is needed: the state reads the position in its update, so progress
    // and bars would otherwise still show the old place.
    void PutRobotAt(const Engine::Vector3& p) {
        Robot()->Body()->transform()->SetPosition(p);
        session->Frame();
    }
    // What the HUD's progress bar shows.
    float BarShows() const {
        // The bar can be drawn in two ways. A filled image holds the share itself. A stretched one
        // holds it in its anchors: growing from the left, the right edge is the share; growing
        // from the right, it is what lies beyond the left edge, so an anchorMin.x of 0.75 reads as
        // 0.25.
        ProgressBar* bar = Hud()->ProgressBar();
        Engine::Image* fill = bar->fill.Get();
        if (bar->CurrentType() == ProgressBar::Type::Filled) return fill->fillAmount;
        const auto* rect = fill->gameObject()->GetComponent<Engine::RectTransform>();
        return bar->CurrentDirection() == ProgressBar::Direction::LeftToRight ? rect->anchorMax.x
                                                                              : 1.f - rect->anchorMin.x;
    }
    std::string DistanceShown() const { return Hud()->distanceTextField->text; }
    // The selected camera is the one whose priority is 8. The result is -1 when none of the three
    // has it, which no expected index can match.
    int SelectedCamera() const {
        for (int i = 0; i < 3; ++i)
            if (Cameras()->GetCamera(i)->Priority() == 8) return i;
        return -1;
    }
};

TEST(RobotFallingState, EnteringBuildsAndLaunchesTheRobotFollowsItAndStartsEveryRunFromZero) {
    // The plain started game is used here because the stale progress has to be written before
    // Start is pressed, and GameInRun presses it in its constructor.
    StartedGame game;
    game.Put(kFirstRobot);
    // What an earlier run left.
    game.Progress().DistanceTraveled = 99.f;
    game.Progress().DistanceTraveledNormalized = 0.9f;
    game.PressStart();

    ASSERT_EQ(game.Current(), game.Falling());
    Vorplex::Robot* robot = game.Robot();
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->IsLaunched());
    EXPECT_EQ(robot->CurrentRotationType(), Vorplex::Robot::RotationType::Auto);
    // Arms (none), legs, body, head.
    EXPECT_EQ(robot->PartsCount(), 4u);
    EXPECT_EQ(game.Progress().DistanceTraveled, 0.f);
    EXPECT_EQ(game.Progress().DistanceTraveledNormalized, 0.f);
    EXPECT_EQ(game.Hud()->distanceTextField->text, "0M");
    EXPECT_TRUE(game.Hud()->IsOpen());
    EXPECT_EQ(game.Hud()->levelText->text, std::to_string(game.Levels()->CurrentLevelNumber()));
    // The parts on the grid are hidden while the robot built from them is out.
    for (const auto& item : game.Assembler()->CellItems()) EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(game.Cameras()->GetCamera(1)->Target(), robot->transform());
    EXPECT_EQ(game.Cameras()->GetCamera(1)->Priority(), 8);
    EXPECT_EQ(game.Cameras()->GetCamera(0)->Priority(), 4);
}

// Two values with different rules: the distance keeps the farthest point reached, while the
// normalized value is worked out from where the robot is now.
TEST(RobotFallingState, TheDistanceKeepsItsPeakWhenTheRobotRollsBackWhileTheBarFollowsTheSquaredShare) {
    GameInRun run;
    run.Pin();
    const Engine::Vector3 origin = run.LaunchPoint();
    const Engine::Vector3 toFinish = run.FinishPoint() - origin;

    run.PutRobotAt(origin + toFinish * 0.5f);
    const float halfway = toFinish.Magnitude() * 0.5f;
    EXPECT_NEAR(run.Progress().DistanceTraveled, halfway, 1e-3f);
    EXPECT_NEAR(run.Progress().MaxDistanceTraveled, halfway, 1e-3f);
    // Halfway is a share of 0.5, and its square is 0.25. The HUD's bar shows that squared value
    // and not the plain share.
    EXPECT_NEAR(run.Progress().DistanceTraveledNormalized, 0.25f, 1e-4f);
    EXPECT_NEAR(run.BarShows(), 0.25f, 1e-4f);
    // The text is cut down to whole metres, not rounded: 12.9 would read 12M.
    EXPECT_EQ(run.DistanceShown(), std::to_string(static_cast<int>(halfway)) + "M");

    run.PutRobotAt(origin + toFinish * 0.2f);
    EXPECT_NEAR(run.Progress().DistanceTraveled, halfway, 1e-3f);
    // Back at a fifth of the way the share is 0.2 and its square 0.04, although the distance above
    // still stands at the halfway peak.
    EXPECT_NEAR(run.Progress().DistanceTraveledNormalized, 0.04f, 1e-4f);
    EXPECT_NEAR(run.BarShows(), 0.04f, 1e-4f);

    // Past the finish the bar is full.
    run.PutRobotAt(origin + toFinish * 1.5f);
    // Unlimited, a share of 1.5 would give 2.25. The comparison is exact because the value is
    // clamped to 1.
    EXPECT_EQ(run.Progress().DistanceTraveledNormalized, 1.f);
}

TEST(RobotFallingState, TheSpinBarShowsTheTurnInProgressUntilTheHeadIsShot) {
    GameInRun run;
    run.Pin();
    Vorplex::Robot* robot = run.Robot();
    robot->OnSpinCountChanged.Raise(2);
    SpinsProgressBar* spins = run.Hud()->SpinsProgressBar();
    EXPECT_EQ(spins->countText->text, "X2");
    // Half of a 360 degree turn, so the bar should stand at 0.5.
    robot->SetCurrentRotationAmount(180.f);
    run.session->Frame();
    EXPECT_NEAR(spins->fill->fillAmount, 0.5f, 1e-4f);

    robot->SetIsHeadShot(true);
    // 270 degrees would fill the bar to 0.75. With the head shot the update leaves the bar alone,
    // and it keeps the 0.5 from before.
    robot->SetCurrentRotationAmount(270.f);
    run.session->Frame();
    EXPECT_NEAR(spins->fill->fillAmount, 0.5f, 1e-4f);
}

TEST(RobotFallingState, TheFinishSelectsTheFinishCameraBeforeTheCompletedStateBegins) {
    GameInRun run;
    // Both start at values the checks below reject, so the test also fails if the completed state
    // is never announced.
    int cameraWhenCompleted = -1;
    Engine::Transform* finishTarget = nullptr;
    // The camera is sampled inside the announcement. Looking after the event has returned could
    // not tell whether it was selected before or after the change of state.
    run.Machine()->OnStateChanged.Subscribe([&](IState* state) {
        if (state != run.Completed()) return;
        cameraWhenCompleted = run.SelectedCamera();
        finishTarget = run.Cameras()->GetCamera(2)->Target();
    });
    run.Robot()->OnFinishReached.Raise();
    EXPECT_EQ(run.Current(), run.Completed());
    EXPECT_EQ(cameraWhenCompleted, 2);
    EXPECT_EQ(finishTarget, run.Levels()->CurrentLevel()->Finish());
}

TEST(RobotFallingState, ADestroyedRobotFailsTheLevelOneRealSecondLaterAndASecondDestructionWaitsAgain) {
    // The second pass stops game time altogether. A wait counted in scaled time would never end
    // there, so it shows that the delay runs on real time.
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        GameInRun run;
        run.Pin();
        Engine::Time::SetTimeScale(timeScale);
        run.Robot()->OnDestroyed.Raise();
        run.session->Frames(30);
        // Again, half a second in: the wait starts over.
        run.Robot()->OnDestroyed.Raise();
        // By now 85 frames have passed since the first destruction, which is more than a second,
        // but just 55 since the second. Still falling means that the first wait was dropped.
        run.session->Frames(55);
        EXPECT_EQ(run.Current(), run.Falling());
        // 65 frames after the second destruction, its own second is over.
        run.session->Frames(10);
        EXPECT_EQ(run.Current(), run.Failed());
        // The time scale is global, so it is put back before the next game starts and before later
        // tests run.
        Engine::Time::SetTimeScale(1.f);
    }
}

// Six seconds at 60 frames a second.
constexpr int kStallFrames = static_cast<int>(RobotFallingState::kStallSeconds * 60.f);

TEST(RobotFallingState, ARobotThatGetsNoFartherFailsTheLevelOnceWhileOneCreepingOnOrPausedDoesNot) {
    // The first level's spin hint pauses the game until it is closed: closed as it shows, except in
    // the run left paused.
    {
        SCOPED_TRACE("held still");
        GameInRun run;
        run.Pin();
        run.CloseVideoHintsAsTheyShow();
        // 350 of the 360 frames, just short of the limit; the 20 that follow carry the run past
        // it.
        run.session->Frames(kStallFrames - 10);
        EXPECT_EQ(run.Current(), run.Falling());
        run.session->Frames(20);
        EXPECT_EQ(run.Current(), run.Failed());
    }
    {
        SCOPED_TRACE("creeping on, a metre every five seconds, then stopping");
        GameInRun run;
        run.Pin();
        run.CloseVideoHintsAsTheyShow();
        const Engine::Vector3 start = run.Robot()->Body()->transform()->position();
        // Each step comes after five seconds, within the limit of six, and each new farthest point
        // starts the wait again. The four steps take over 1200 frames, more than three times the
        // limit.
        for (int i = 1; i <= 4; ++i) {
            run.session->Frames(300);
            run.PutRobotAt(start + Engine::Vector3{static_cast<float>(i), 0.f, 0.f});
        }
        EXPECT_EQ(run.Current(), run.Falling());
        // Bouncing to and fro within what it already reached is no progress.
        for (int i = 0; i < kStallFrames; ++i)
            run.PutRobotAt(start + Engine::Vector3{i % 2 ? 4.f : 3.f, 0.f, 0.f});
        EXPECT_EQ(run.Current(), run.Failed());
    }
    {
        SCOPED_TRACE("paused by the spin hint");
        GameInRun run;
        run.Pin();
        // Twice the limit with the hint left open: time spent paused does not count as standing
        // still.
        run.session->Frames(kStallFrames * 2);
        // The hint must be up, or the run would be going on for some reason other than the pause.
        ASSERT_NE(run.OpenVideoHint(), nullptr);
        EXPECT_EQ(run.Current(), run.Falling());
    }
    {
        SCOPED_TRACE("destroyed just before it would have stalled");
        GameInRun run;
        run.Pin();
        run.CloseVideoHintsAsTheyShow();
        int failures = 0;
        // Adds one for each announcement of the failed state, so a second failure from the stall
        // would show up.
        run.Machine()->OnStateChanged.Subscribe([&](IState* state) { failures += state == run.Failed(); });
        run.session->Frames(kStallFrames - 30);
        run.Robot()->OnDestroyed.Raise();
        // The lost robot's second goes on past the moment the run would have stalled.
        run.session->Frames(50);
        // 380 frames into the run, past the stall limit, but 50 after the destruction. The
        // destruction's wait has taken over from the stall check.
        EXPECT_EQ(run.Current(), run.Falling());
        run.session->Frames(70);
        EXPECT_EQ(run.Current(), run.Failed());
        EXPECT_EQ(failures, 1);
    }
}

TEST(RobotFallingState, LeavingForTheGridDropsThePendingFailureAndLaterDestructionsLeadNowhere) {
    GameInRun run;
    run.Pin();
    run.Robot()->Destruct();
    // A third of the second has gone, so the failure is still pending when the home button is
    // pressed.
    run.session->Frames(20);
    // Home, within the second: the assembling state's entry would find the robot already gone.
    run.Hud()->OnHomeButtonClicked.Raise();
    EXPECT_EQ(run.Current(), run.Assembling());
    // Two seconds, well past the moment when the pending failure would have fired.
    run.session->Frames(120);
    EXPECT_EQ(run.Current(), run.Assembling());

    // A robot destroyed once the run state is left does not fail the level either.
    run.PressStart();
    ASSERT_EQ(run.Current(), run.Falling());
    Vorplex::Robot* second = run.Robot();
    // Leaves the run without the home button, so the rule is tied to leaving the state and not to
    // that button's handler.
    run.Machine()->Enter<Vorplex::RobotAssemblingState>();
    EXPECT_EQ(run.Robot(), second) << "removed at the end of the frame";
    run.session->Frames(120);
    EXPECT_EQ(run.Robot(), nullptr);
    EXPECT_EQ(run.Current(), run.Assembling());
}

TEST(RobotFallingState, TheHomeButtonGoesBackToTheGridWhichRemovesTheRobotAndShowsThePartsAgain) {
    GameInRun run;
    run.session->Frames(30);
    run.Hud()->OnHomeButtonClicked.Raise();
    EXPECT_EQ(run.Current(), run.Assembling());
    // Removal is carried out at the end of the frame, so the robot is gone only after this one has
    // run.
    run.session->Frame();
    EXPECT_EQ(run.Robot(), nullptr);
    for (const auto& item : run.Assembler()->CellItems()) EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_EQ(run.SelectedCamera(), 0);
    EXPECT_EQ(run.Cameras()->GetCamera(1)->Target(), nullptr);
}

}  // namespace
