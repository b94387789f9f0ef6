// The whole loop through the command line: the first robot built by dragging, a run to the finish under
// a player's finger, the completed window with its climb and its reward, the claim, the grid again on
// level 2; a run of level 2 left alone, the game-over window at once, its claim, the same course again and
// a third start. The player is played once in the test's own game, frame by frame, and what it did becomes
// the script the program plays; the program's log, publisher events, save file and layout dumps tell the
// rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "InputScript.h"
#include "Models/Level.h"
#include "UI/Windows/CompletedWindow.h"
#include "UI/Windows/GameOverWindow.h"
#include "engine/ui/CanvasGroup.h"
#include "support/LayoutQuery.h"
#include "support/RunDriver.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr float kScreenHeight = 960.f;
constexpr Point kScene{270, 560};

// The centre of a rect on screen, as a script line counts it.
Point CentreOf(const Engine::RectTransform& rect) {
    const Engine::Rect r = rect.ScreenRectTopLeft(kScreenHeight);
    return {int(std::lround(r.x + r.width * 0.5f)), int(std::lround(r.y + r.height * 0.5f))};
}

App::ScriptEvent Pointer(App::ScriptEvent::Kind kind, Point p) {
    App::ScriptEvent e;
    e.kind = kind;
    e.x = float(p.x);
    e.y = float(p.y);
    return e;
}

// What the played loop saw, in frames of the script, and what it paid.
struct Loop {
    std::string script;
    int completedOpen = -1;  // the first frame with the completed window open
    int firstClaim = -1, secondClaim = -1;
    int gameOverOpen = -1;
    int backOnGrid = -1;  // after the first claim
    int end = 0;
    std::uint64_t firstPaid = 0, secondPaid = 0;
    float failedDistance = 0.f;
    std::int32_t levelAfterFirst = 0;
    float maxDistanceAfterFirst = -1.f;
    std::string courseBefore, courseAfter;
};

// The player: taps START, holds the finger by the robot's lean in the first run, claims the reward
// once the claim button is there, starts again; the second run it leaves alone.
Loop PlayTheLoop(const std::string& buildScript) {
    Loop loop;
    StartedGame game(kSeed, 0);
    App::InputScriptPlayer player(App::ParseInputScript(buildScript, "build").events);
    std::ostringstream lines;
    SensibleFinger finger;
    // Runs begun so far, counted as the run state comes in; a START that is not taken (a part still
    // landing) is simply tapped again.
    int runs = 0, claims = 0, wait = 60;
    Vorplex::IState* last = nullptr;
    int tapUpAt = -1;
    Point tapAt;
    auto tap = [&](int frame, Point p) {
        game.session->Apply(Pointer(App::ScriptEvent::Kind::PointerDown, p));
        lines << frame << " down " << p.x << " " << p.y << "\n";
        tapUpAt = frame + 2;
        tapAt = p;
    };
    for (int frame = 0; frame < 60 * 80; ++frame) {
        for (const App::ScriptEvent& e : player.EventsFor(static_cast<std::uint64_t>(frame)))
            game.session->Apply(e);
        if (frame == tapUpAt) {
            game.session->Apply(Pointer(App::ScriptEvent::Kind::PointerUp, tapAt));
            lines << frame << " up " << tapAt.x << " " << tapAt.y << "\n";
        }
        const bool idle = player.Finished() && frame > tapUpAt;
        // The last part dropped from the build lands first.
        if (!player.Finished()) wait = 60;
        Vorplex::IState* state = game.Current();
        if (state != last && state == game.Falling()) ++runs;
        // Back on the grid, a moment before the next START.
        if (state != last && state == game.Assembling()) wait = std::max(wait, 60);
        last = state;
        if (runs == 3) {
            loop.end = frame + 30;
            break;
        }
        if (wait > 0) --wait;
        if (idle && wait == 0 && state == game.Assembling()) {
            if (runs == 0) loop.courseBefore = game.Levels()->CurrentLevel()->gameObject()->name();
            if (runs == 1) {
                loop.levelAfterFirst = game.Levels()->CurrentLevelNumber();
                loop.maxDistanceAfterFirst = game.Progress().MaxDistanceTraveled;
                loop.courseAfter = game.Levels()->CurrentLevel()->gameObject()->name();
            }
            tap(frame, CentreOf(*game.Menu()->StartButton()->baseRect.Get()));
            wait = 30;
        } else if (state == game.Falling() && (game.TappingHint() || game.OpenVideoHint())) {
            // The first level's video hints pause the run until closed: the player taps their button,
            // then puts the finger back if it was holding.
            for (const App::ScriptEvent& e : game.HintTapEvents()) {
                game.session->Apply(e);
                lines << frame << (e.kind == App::ScriptEvent::Kind::PointerDown ? " down " : " up ")
                      << int(e.x) << " " << int(e.y) << "\n";
            }
            if (!game.TappingHint() && finger.IsHolding()) {
                game.session->Apply(Pointer(App::ScriptEvent::Kind::PointerDown, kScene));
                lines << frame << " down " << kScene.x << " " << kScene.y << "\n";
            }
        } else if (state == game.Falling() && runs == 1 && game.Robot()) {
            if (const int move = finger.Decide(*game.Robot())) {
                game.session->Apply(Pointer(
                    move > 0 ? App::ScriptEvent::Kind::PointerDown : App::ScriptEvent::Kind::PointerUp,
                    kScene));
                lines << frame << (move > 0 ? " down " : " up ") << kScene.x << " " << kScene.y << "\n";
            }
        } else if (state != game.Falling() && finger.IsHolding()) {
            game.session->Apply(Pointer(App::ScriptEvent::Kind::PointerUp, kScene));
            lines << frame << " up " << kScene.x << " " << kScene.y << "\n";
            finger = {};
        }
        // A result window: claim as soon as its button is live and fully shown.
        Vorplex::HyperCasualButton* claim = nullptr;
        // Nothing of the game's screens exists before its start-up is through.
        if (!game.Ui() || !game.Ui()->CompletedWindow()) {
            game.session->Frame();
            continue;
        }
        if (auto* w = game.Ui()->CompletedWindow(); w->IsOpen()) {
            if (loop.completedOpen < 0) loop.completedOpen = frame;
            const Engine::CanvasGroup* reward = w->groups[Vorplex::CompletedWindow::kRewardGroup].Get();
            if (reward->gameObject()->activeInHierarchy() && reward->alpha >= 1.f)
                claim = w->multiRewardButton.Get();
        }
        if (auto* w = game.Ui()->GameOverWindow(); w->IsOpen()) {
            if (loop.gameOverOpen < 0) {
                loop.gameOverOpen = frame;
                loop.failedDistance = game.Progress().DistanceTraveled;
            }
            claim = w->multiRewardButton.Get();
        }
        if (claim && claim->isInteractive && idle && wait == 0) {
            const std::uint64_t reward =
                game.Locator().GetService<Vorplex::ICurrencyController>()->LevelReward();
            // What the button says it pays.
            const int m = std::stoi(claim->Text()->text.substr(claim->Text()->text.find('x') + 1));
            (claims == 0 ? loop.firstPaid : loop.secondPaid) = reward * static_cast<std::uint64_t>(m);
            (claims == 0 ? loop.firstClaim : loop.secondClaim) = frame;
            tap(frame, CentreOf(*claim->baseRect.Get()));
            ++claims;
            wait = 30;
        }
        if (claims == 1 && loop.backOnGrid < 0 && state == game.Assembling() && frame > loop.firstClaim)
            loop.backOnGrid = frame;
        game.session->Frame();
    }
    loop.script = buildScript + lines.str() + std::to_string(loop.end) + " quit\n";
    return loop;
}

std::vector<std::string> StatesEntered(const std::string& log) {
    std::vector<std::string> states;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("GameStateMachine.Enter<", 0) == 0)
            states.push_back(line.substr(23, line.size() - 24));
    return states;
}

TEST(ResultLoopScenario, AFinishedRunPaysAndMovesOnAFailedOnePaysAndBuildsTheSameCourseAgain) {
    TempDir dir;
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    ASSERT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    Script build(110);
    BuildTheFirstRobot(layout, build);
    const Loop loop = PlayTheLoop(build.Text());
    ASSERT_GT(loop.end, 0) << "the played loop came round to its third start";
    ASSERT_GT(loop.firstClaim, 0);
    ASSERT_GT(loop.secondClaim, 0);
    WriteFile(dir / "loop.txt", loop.script);

    const int coins = loop.firstClaim + 12;
    const int grid = loop.backOnGrid + 20;
    const int gameOver = loop.gameOverOpen + 1;
    auto run = RunProgram(
        Args(dir / "d", {"--frames", std::to_string(loop.end + 10), "--seed", std::to_string(kSeed),
                         "--input-script", (dir / "loop.txt").string(), "--dump-layout",
                         std::to_string(loop.completedOpen + 30) + ":" + (dir / "climb.json").string(),
                         "--dump-layout", std::to_string(coins) + ":" + (dir / "coins.json").string(),
                         "--dump-layout", std::to_string(grid) + ":" + (dir / "grid.json").string(),
                         "--dump-layout", std::to_string(gameOver) + ":" + (dir / "over.json").string()}));
    ASSERT_EQ(run.status, 0) << run.output;

    // The states, in order, from the first start on.
    std::vector<std::string> states = StatesEntered(run.output);
    const auto first = std::find(states.begin(), states.end(), "RobotFallingState");
    ASSERT_NE(first, states.end());
    EXPECT_EQ(std::vector<std::string>(first, states.end()),
              (std::vector<std::string>{"RobotFallingState", "LevelCompletedState", "RobotAssemblingState",
                                        "RobotFallingState", "LevelFailedState", "RobotAssemblingState",
                                        "RobotFallingState"}))
        << run.output;

    // The publisher hears of the two levels, in order.
    std::vector<std::pair<std::string, int>> events;
    std::istringstream in(ReadFile(dir / "d" / "publisher-events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        events.emplace_back(e.at("event").get<std::string>(), e.at("level").get<int>());
    }
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"level_started", 1},
                                                                {"level_completed", 1},
                                                                {"level_started", 2},
                                                                {"level_failed", 2},
                                                                {"level_started", 2}}));

    // The gold is what the two claims paid.
    const auto save = nlohmann::json::parse(ReadFile(dir / "d" / "save.json"));
    const auto& stored = save.at("progress");
    const auto& progress = stored.contains("value") ? stored.at("value") : stored;
    EXPECT_GT(loop.firstPaid, 0u);
    EXPECT_EQ(progress.at("GoldAmount").get<std::uint64_t>(), loop.firstPaid + loop.secondPaid);
    EXPECT_EQ(progress.at("CurrentLevelNumber").get<int>(), 2);

    // Back on the grid after the completed level: level 2, its course in place, the best distance cleared.
    EXPECT_EQ(loop.levelAfterFirst, 2);
    EXPECT_EQ(loop.maxDistanceAfterFirst, 0.f);
    EXPECT_EQ(loop.courseBefore, "Level_Start_01");
    EXPECT_EQ(loop.courseAfter, "Level_Start_02");

    // The climb, then the coins in flight, then the shop's buy buttons lit where the gold reaches.
    LayoutQuery climb(dir / "climb.json");
    EXPECT_EQ(climb.Json().at("state"), "LevelCompletedState");
    EXPECT_TRUE(climb.Has("UI/Content/CompletedWindow/Base/Panel/Leaderboard"));
    LayoutQuery flying(dir / "coins.json");
    int coinsFlying = 0;
    for (const auto& e : flying.Json().at("ui"))
        if (e.at("path").get<std::string>().rfind("UI/RewardParticles/", 0) == 0) ++coinsFlying;
    EXPECT_GT(coinsFlying, 5) << "coins fly from the reward";
    LayoutQuery onGrid(dir / "grid.json");
    EXPECT_EQ(onGrid.Json().at("state"), "RobotAssemblingState");
    int lit = 0, dark = 0;
    for (const auto& card : onGrid.Json().at("shop")) {
        if (!card.contains("buyInteractable") || !card.at("price").is_number()) continue;
        const bool affordable = card.at("price").get<std::uint64_t>() <= loop.firstPaid;
        EXPECT_EQ(card.at("buyInteractable").get<bool>(), affordable) << card.dump();
        (affordable ? lit : dark) += 1;
    }
    EXPECT_GT(lit, 0) << "the first reward buys a part";
    EXPECT_GT(dark, 0);

    // The game-over window at once, with the run's greatest distance.
    LayoutQuery over(dir / "over.json");
    EXPECT_EQ(over.Json().at("state"), "LevelFailedState");
    const nlohmann::json* distance = over.Element("UI/Content/GameOverWindow/Base/Panel/DistanceText");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->at("text"), std::to_string(static_cast<int>(loop.failedDistance)) + "M");
}

}  // namespace
