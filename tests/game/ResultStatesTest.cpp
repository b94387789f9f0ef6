// The two result states and their windows in the started game: when the window opens, what a claim pays
// (once, at the zone under the pointer), the completed window's leaderboard first, and where each state
// leaves the level, its number and the best distance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FakeLeaderboard/FakeLeaderboard.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Models/Level.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "UI/TapOnTimeView.h"
#include "UI/Windows/CompletedWindow.h"
#include "UI/Windows/GameOverWindow.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "support/StartedGame.h"

using namespace Vorplex;
using namespace TestSupport;

namespace {

class ResultGame : public StartedGame {
public:
    ResultGame() {
        // The runs here end at once; the first level's spin hint must not pause the game behind them.
        CloseVideoHintsAsTheyShow();
        // Fixes the amounts the tests count on: the first level pays 40, hence 120 at a multiplier
        // of 3.
        Currency()->levelReward = {40, 41};
        Put(kFirstRobot);
    }
    CurrencyController* Currency() const {
        // The locator hands out the interface; the cast reaches the concrete class, whose reward
        // list and gold the tests use.
        return dynamic_cast<CurrencyController*>(Locator().GetService<ICurrencyController>());
    }
    CompletedWindow* Completed() const { return Ui()->CompletedWindow(); }
    GameOverWindow* GameOver() const { return Ui()->GameOverWindow(); }
    // Given as the base type so that it can be compared with Current().
    IState* CompletedState() const { return Machine()->GetState<LevelCompletedState>(); }
    IState* FailedState() const { return Machine()->GetState<LevelFailedState>(); }

    // Starts a run and ends it at once at the finish or by losing the robot.
    void RunToTheFinish() {
        PressStart();
        // A kinematic body is no longer moved by forces, so the robot stays put while the test
        // ends the run.
        Robot()->Body()->SetIsKinematic(true);
        Robot()->OnFinishReached.Raise();
    }
    void RunToTheEnd() {
        PressStart();
        Robot()->Body()->SetIsKinematic(true);
        Robot()->Destruct();
        // 62 frames are just over a second at 60 frames a second; by then the failed state is
        // current and its window open.
        session->Frames(62);
    }
    // Every zone of the pointer worth m: the claim takes m wherever the pointer is.
    template <typename W>
    void Zones(W* window, std::vector<TapOnTimeView::MultiplierRange> zones) {
        window->tapOnTimeView->multipliers = std::move(zones);
    }
    template <typename W>
    void Claim(W* window) {
        // Raises the button's event itself, with no pointer involved. Repeated claims therefore
        // reach the window's code whatever the button looks like, and it is the window that has to
        // refuse them.
        window->multiRewardButton->OnClickUp().Raise();
    }
    template <typename W>
    std::string RewardShown(W* window) const {
        return window->rewardView->textField->text;
    }
};

TEST(ResultStates, TheCompletedWindowOpensOneRealSecondAfterTheFinishAndTheGameOverWindowAtOnce) {
    // At time scale 0 game time stands still, so the window opens in that pass only if its delay
    // counts real time.
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        ResultGame game;
        // A best that is not zero, so the reset on completion can be seen.
        game.Progress().MaxDistanceTraveled = 77.f;
        game.RunToTheFinish();
        ASSERT_EQ(game.Current(), game.CompletedState());
        EXPECT_FALSE(game.Player()->IsEnabled());
        EXPECT_EQ(game.Progress().MaxDistanceTraveled, 0.f) << "a best over the attempts at one level";
        Engine::Time::SetTimeScale(timeScale);
        // 57 frames are 0.95 s, just short of the delay; 5 more make 62, or 1.03 s, just past it.
        game.session->Frames(57);
        EXPECT_FALSE(game.Completed()->IsOpen());
        game.session->Frames(5);
        EXPECT_TRUE(game.Completed()->IsOpen());
        // The time scale is global and would carry over into the next game.
        Engine::Time::SetTimeScale(1.f);
    }
    ResultGame failed;
    failed.RunToTheEnd();
    ASSERT_EQ(failed.Current(), failed.FailedState());
    EXPECT_TRUE(failed.GameOver()->IsOpen());
    EXPECT_FALSE(failed.Player()->IsEnabled());
}

TEST(ResultStates, AClaimPaysTheZoneUnderThePointerOnceAndTheRewardCountsDownBeforeTheGridReturns) {
    ResultGame game;
    game.RunToTheEnd();
    GameOverWindow* window = game.GameOver();
    // One zone over the pointer's whole range, so the claim pays three times wherever the arrow
    // is.
    game.Zones(window, {{{0.f, 1.f}, 3}});
    int received = 0;
    window->OnRewardReceived.Subscribe([&] { ++received; });
    game.session->Frames(20);
    ASSERT_EQ(game.Currency()->LevelReward(), 40u);
    EXPECT_EQ(game.RewardShown(window), "+120");
    EXPECT_EQ(window->multiRewardButton->Text()->text, "Claim x3");
    // Read before the claim: the gold checks below are all relative to it.
    const std::uint64_t gold = game.Currency()->Gold().Amount;

    game.Claim(window);
    // A second finger, a double click: the claim is gone.
    game.Claim(window);
    game.session->Frame();
    EXPECT_EQ(game.Currency()->Gold().Amount, gold + 120);
    // The gold is paid in full at once, while the shown figure runs down from 120. One frame later
    // it has begun to fall but is still above 100.
    const int first = std::stoi(game.RewardShown(window));
    EXPECT_LT(first, 120);
    EXPECT_GT(first, 100);
    game.session->Frames(30);
    // A third claim in the middle of the count-down must not pay either.
    game.Claim(window);
    EXPECT_EQ(game.Currency()->Gold().Amount, gold + 120);
    // That makes 66 frames since the claim: the figure has reached 0, but the half-second pause
    // after it is not over. The next 40 frames take it past the pause.
    game.session->Frames(35);
    EXPECT_EQ(game.RewardShown(window), "0");
    EXPECT_EQ(received, 0) << "half a second after the count-down";
    game.session->Frames(40);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(game.Current(), game.Assembling());
    // Two more seconds would show a second payment or event that comes late.
    game.session->Frames(120);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(game.Currency()->Gold().Amount, gold + 120);
}

TEST(ResultStates, APointerInNoZonePaysTheRewardOnceOverWithAnErrorLine) {
    ResultGame game;
    game.RunToTheEnd();
    GameOverWindow* window = game.GameOver();
    game.Zones(window, {{{0.f, 0.05f}, 5}});
    window->tapOnTimeView->SetRawPosition(0.5f);
    // Stopped at 0.5, the pointer cannot wander into the only zone, 0 to 0.05, before the claim.
    window->tapOnTimeView->StopArrow();
    game.session->Frames(2);
    const std::uint64_t gold = game.Currency()->Gold().Amount;
    LogCapture log;
    game.Claim(window);
    // The fallback multiplier is 1, so 40 is paid and the claim is not lost.
    EXPECT_EQ(game.Currency()->Gold().Amount, gold + 40);
    EXPECT_TRUE(log.Contains("never fit in any range => this must not happen."));
}

TEST(ResultStates, TheCompletedWindowShowsTheClimbFirstAndTheRewardOneAndAHalfSecondsAfterIt) {
    ResultGame game;
    game.RunToTheFinish();
    game.session->Frames(62);
    CompletedWindow* window = game.Completed();
    ASSERT_TRUE(window->IsOpen());
    Engine::CanvasGroup* reward = window->groups[CompletedWindow::kRewardGroup].Get();
    Engine::CanvasGroup* board = window->groups[CompletedWindow::kLeaderboardGroup].Get();
    EXPECT_TRUE(board->gameObject()->activeSelf());
    EXPECT_FALSE(reward->gameObject()->activeSelf());
    const float climb = window->fakeLeaderboard->data->RankCounterAnimationDuration();
    // Derived from the leaderboard's own duration, so the test follows it if that changes.
    // Rounding up makes 1.01 s, or 60.6 frames, into 61.
    const int climbFrames = static_cast<int>(std::ceil(climb * 60.f));
    // 80 frames after the climb are 1.33 s, under the 1.5 s wait; the next 20 make 1.67 s and pass
    // it.
    game.session->Frames(climbFrames + 80);
    EXPECT_FALSE(reward->gameObject()->activeSelf()) << "1.5 s after the climb, not sooner";
    game.session->Frames(20);
    EXPECT_TRUE(reward->gameObject()->activeSelf());
    // Time for the cross-fade to finish: the reward is opaque, the leaderboard is switched off,
    // and the claim button takes input.
    game.session->Frames(20);
    EXPECT_NEAR(reward->alpha, 1.f, 1e-3f);
    EXPECT_FALSE(board->gameObject()->activeSelf());
    EXPECT_TRUE(window->multiRewardButton->isInteractive);
}

TEST(ResultStates, ACompletedLevelMovesOnAndAFailedOneIsBuiltAgainKeepingItsNumberAndBest) {
    {
        // Each half runs in a scope of its own, so the first game is gone before the second
        // starts.
        ResultGame game;
        const std::int32_t number = game.Levels()->CurrentLevelNumber();
        const Level* before = game.Levels()->CurrentLevel();
        game.RunToTheFinish();
        game.session->Frames(62);
        game.Claim(game.Completed());
        game.session->Frames(120);
        ASSERT_EQ(game.Current(), game.Assembling());
        EXPECT_EQ(game.Levels()->CurrentLevelNumber(), number + 1);
        EXPECT_EQ(game.Progress().MaxDistanceTraveled, 0.f);
        EXPECT_NE(game.Levels()->CurrentLevel(), before);
        EXPECT_EQ(game.Levels()->CurrentLevel()->gameObject()->name(), "Level_Start_02");
    }
    {
        ResultGame game;
        const std::int32_t number = game.Levels()->CurrentLevelNumber();
        const Level* before = game.Levels()->CurrentLevel();
        // Copied while the old level is still there. Afterwards its pointer is only compared, not
        // followed, since the level has been replaced by then.
        const std::string name = before->gameObject()->name();
        game.PressStart();
        game.Robot()->Body()->SetIsKinematic(true);
        // The greatest distance of the run, not where the robot was lost.
        game.Progress().DistanceTraveled = 57.8f;
        game.Progress().MaxDistanceTraveled = 57.8f;
        game.Robot()->Destruct();
        game.session->Frames(62);
        ASSERT_EQ(game.Current(), game.FailedState());
        // The window cuts 57.8 down to 57, while the stored best keeps its fraction, as the check
        // after the claim shows.
        EXPECT_EQ(game.GameOver()->distanceTextField->text, "57M");
        game.Claim(game.GameOver());
        game.session->Frames(120);
        ASSERT_EQ(game.Current(), game.Assembling());
        EXPECT_EQ(game.Levels()->CurrentLevelNumber(), number);
        EXPECT_EQ(game.Progress().MaxDistanceTraveled, 57.8f);
        EXPECT_NE(game.Levels()->CurrentLevel(), before) << "a fresh copy";
        EXPECT_EQ(game.Levels()->CurrentLevel()->gameObject()->name(), name);
    }
}

TEST(ResultStates, TheGameOverDistanceIsWholeMetresAndNeverANonsenseNumber) {
    ResultGame game;
    // Fractions are cut, not rounded: 57.8 shows 57 and 0.99 shows 0. A negative distance or one
    // that is not a number shows as 0M.
    struct Case {
        float distance;
        const char* shown;
    };
    for (const Case& c :
         {Case{57.8f, "57M"}, Case{0.99f, "0M"}, Case{std::nanf(""), "0M"}, Case{-3.f, "0M"}}) {
        // Set directly on the window, so no run is needed to try values that a run would hardly
        // give.
        game.GameOver()->SetDistance(c.distance);
        EXPECT_EQ(game.GameOver()->distanceTextField->text, c.shown) << c.distance;
    }
}

}  // namespace
