// A whole run through the command line, as a player (or an outside tool) plays it: the first robot
// built by dragging, START, the finger held and lifted on a fixed schedule; layout dumps follow the
// robot, the log tells how the run ended, and the same script ends the same way in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "InputScript.h"
#include "support/LayoutQuery.h"
#include "support/RunDriver.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
using App::InputScriptPlayer;
using App::ParseInputScript;
namespace fs = std::filesystem;

namespace {

constexpr int kRunFrames = 60 * 30;
constexpr std::uint64_t kSeed = 1;
constexpr int kDumpEvery = 15;
// Where the finger goes during the run: the scene, clear of the HUD.
constexpr Point kScene{270, 560};
const std::string kDistanceText = "UI/Content/HUD/Base/Distance/DistanceText";

struct RunScript {
    fs::path path;
    int start = 0;  // the frame START is tapped
    int end = 0;    // the last frame
};

// Builds the first robot by dragging and taps START: the script's text up to the run.
std::string BuildAndStart(const TempDir& dir, int& start) {
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    EXPECT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    Script script(110);
    BuildTheFirstRobot(layout, script);
    script.Wait(2);
    start = script.Frame();
    script.Tap(StartPoint(layout));
    return script.Text();
}

// The run played once in the test's own game with a sensible finger, frame by frame as the program plays
// a script; what the finger did becomes lines of the script. Untouched, the script is the build and the
// taps that close the first level's video hints.
RunScript WriteRunScript(const TempDir& dir, const std::string& name, bool touch) {
    RunScript run;
    std::string text = BuildAndStart(dir, run.start);
    run.end = run.start + kRunFrames;
    // Played even untouched: the first level's video hints wait for a tap on their button.
    {
        InputScriptPlayer player(ParseInputScript(text, name).events);
        StartedGame game(kSeed, 0);
        SensibleFinger finger;
        std::ostringstream fingers;
        for (int frame = 0; frame < run.end; ++frame) {
            for (const App::ScriptEvent& e : player.EventsFor(static_cast<std::uint64_t>(frame)))
                game.session->Apply(e);
            const Vorplex::Robot* robot = game.Current() == game.Falling() ? game.Robot() : nullptr;
            // The first level's video hints pause the run until the player taps their button; then the
            // finger goes back down if it was holding.
            if (robot && (game.TappingHint() || game.OpenVideoHint())) {
                for (const App::ScriptEvent& e : game.HintTapEvents()) {
                    game.session->Apply(e);
                    fingers << frame << (e.kind == App::ScriptEvent::Kind::PointerDown ? " down " : " up ")
                            << int(e.x) << " " << int(e.y) << "\n";
                }
                if (!game.TappingHint() && finger.IsHolding()) {
                    App::ScriptEvent e;
                    e.kind = App::ScriptEvent::Kind::PointerDown;
                    e.x = float(kScene.x);
                    e.y = float(kScene.y);
                    game.session->Apply(e);
                    fingers << frame << " down " << kScene.x << " " << kScene.y << "\n";
                }
                game.session->Frame();
                continue;
            }
            if (const int move = robot && touch ? finger.Decide(*robot) : 0) {
                App::ScriptEvent e;
                e.kind = move > 0 ? App::ScriptEvent::Kind::PointerDown : App::ScriptEvent::Kind::PointerUp;
                e.x = float(kScene.x);
                e.y = float(kScene.y);
                game.session->Apply(e);
                fingers << frame << (move > 0 ? " down " : " up ") << kScene.x << " " << kScene.y << "\n";
            }
            game.session->Frame();
        }
        text += fingers.str();
    }
    run.path = dir / (name + ".txt");
    WriteFile(run.path, text);
    return run;
}

std::vector<std::string> DumpArgs(const TempDir& dir, const std::string& name, const RunScript& run) {
    std::vector<std::string> args = {"--frames",       std::to_string(run.end + 1),
                                     "--seed",         std::to_string(kSeed),
                                     "--input-script", run.path.string()};
    for (int f = run.start; f <= run.end; f += kDumpEvery) {
        args.push_back("--dump-layout");
        args.push_back(std::to_string(f) + ":" + (dir / (name + "-" + std::to_string(f) + ".json")).string());
    }
    return args;
}

struct Seen {
    int frame;
    std::string state;
    nlohmann::json camera;
    nlohmann::json robot;
    std::string distance;
};

std::vector<Seen> ReadDumps(const TempDir& dir, const std::string& name, const RunScript& run) {
    std::vector<Seen> seen;
    for (int f = run.start; f <= run.end; f += kDumpEvery) {
        LayoutQuery dump(dir / (name + "-" + std::to_string(f) + ".json"));
        const auto& j = dump.Json();
        std::string distance;
        if (j.contains("ui"))
            for (const auto& e : j.at("ui"))
                if (e.at("path") == kDistanceText) distance = e.value("text", "");
        seen.push_back({f, j.value("state", ""), j.value("camera", nlohmann::json()),
                        j.value("robot", nlohmann::json()), distance});
    }
    return seen;
}

int Metres(const std::string& text) {
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// How the run ended by the state machine's log: "completed" or "failed", once, after the run began.
std::string EndOf(const std::string& log) {
    const auto begun = log.find("GameStateMachine.Enter<RobotFallingState>");
    EXPECT_NE(begun, std::string::npos) << log;
    const auto completed = log.find("GameStateMachine.Enter<LevelCompletedState>", begun);
    const auto failed = log.find("GameStateMachine.Enter<LevelFailedState>", begun);
    EXPECT_TRUE((completed == std::string::npos) != (failed == std::string::npos)) << log;
    return completed != std::string::npos ? "completed" : "failed";
}

void ExpectARun(const std::vector<Seen>& seen, const std::string& end) {
    // The run: a robot in every dump until it ends, the distance never going down, and more than nothing.
    int last = 0;
    bool running = false;
    for (const Seen& s : seen) {
        if (s.state != "RobotFallingState") continue;
        running = true;
        const int metres = Metres(s.distance);
        ASSERT_GE(metres, last) << "frame " << s.frame;
        last = metres;
        if (!s.robot.is_null()) {
            EXPECT_EQ(s.camera, 1) << "frame " << s.frame;
            EXPECT_EQ(s.robot.at("position").size(), 3u);
            EXPECT_GE(s.robot.at("parts"), 1);
            EXPECT_GE(s.robot.at("angle").get<float>(), 0.f);
            EXPECT_LT(s.robot.at("angle").get<float>(), 360.f);
        }
    }
    ASSERT_TRUE(running);
    EXPECT_GT(last, 0);

    if (end == "completed") {
        for (const Seen& s : seen)
            if (s.state == "LevelCompletedState") {
                EXPECT_EQ(s.camera, 2) << "the finish camera, frame " << s.frame;
                return;
            }
        ADD_FAILURE() << "no dump in the completed state";
        return;
    }
    // Failed: a second of real time after the robot went.
    int gone = -1, failed = -1;
    for (const Seen& s : seen) {
        if (gone < 0 && s.state == "RobotFallingState" && s.robot.is_null()) gone = s.frame;
        if (failed < 0 && s.state == "LevelFailedState") failed = s.frame;
    }
    ASSERT_GE(gone, 0);
    ASSERT_GE(failed, 0);
    EXPECT_GE(failed - gone, 60 - kDumpEvery);
    EXPECT_LE(failed - gone, 60 + kDumpEvery);
}

TEST(RunScenario, AScriptedFingerReachesTheFinishAndAnUntouchedRunFailsASecondAfterTheRobotGoes) {
    struct Case {
        const char* name;
        bool touch;
        const char* end;
    };
    for (const Case& c : {Case{"finger", true, "completed"}, Case{"untouched", false, "failed"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunScript run = WriteRunScript(dir, c.name, c.touch);
        auto result = RunProgram(Args(dir / "d", DumpArgs(dir, c.name, run)));
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string end = EndOf(result.output);
        EXPECT_EQ(end, c.end);
        ExpectARun(ReadDumps(dir, c.name, run), end);

        // The record keeps the run's distance, as the HUD showed it.
        const auto save = nlohmann::json::parse(ReadFile(dir / "d" / "save.json"));
        const auto& stored = save.at("progress");
        const auto& progress = stored.contains("value") ? stored.at("value") : stored;
        EXPECT_GT(progress.at("DistanceTraveled").get<float>(), 0.f);
    }
}

TEST(RunScenario, TheSameScriptEndsTheSameWayInARealWindow) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    TempDir dir;
    RunScript run = WriteRunScript(dir, "finger", true);
    auto headless = RunProgram(Args(dir / "h", DumpArgs(dir, "h", run)));
    ASSERT_EQ(headless.status, 0) << headless.output;
    std::vector<Seen> h = ReadDumps(dir, "h", run);
    // The window plays until a little after the run has ended there.
    int over = run.end, airborne = -1;
    float bestRise = 0.f;
    std::vector<float> heights;
    for (const Seen& s : h) {
        if (s.state != "RobotFallingState" && s.frame > run.start + 60) {
            over = s.frame;
            break;
        }
        if (s.robot.is_null()) continue;
        // The top of the biggest jump: the most risen above the lowest point of the second before.
        const float y = s.robot.at("position")[1].get<float>();
        heights.push_back(y);
        const std::size_t n = heights.size();
        if (n < 5 || s.frame < run.start + 120) continue;
        const float low = *std::min_element(heights.end() - 5, heights.end());
        if (y - low > bestRise) {
            bestRise = y - low;
            airborne = s.frame;
        }
    }
    ASSERT_LT(over, run.end) << "the run ended headless";
    run.end = over + 2 * kDumpEvery;
    h.resize(static_cast<std::size_t>((run.end - run.start) / kDumpEvery + 1));

    std::vector<std::string> args = {"--data-dir", (dir / "w").string()};
    for (const std::string& a : DumpArgs(dir, "w", run)) args.push_back(a);
    // The launch, the robot in the air, the finish gate reached.
    const std::vector<std::pair<int, std::string>> shots = {
        {run.start + 20, "run-launch.png"}, {airborne, "run-midair.png"}, {run.end, "run-finish.png"}};
    for (const auto& [frame, name] : shots) {
        if (frame < 0) continue;
        args.push_back("--screenshot");
        args.push_back(std::to_string(frame) + ":" + (dir / name).string());
    }
    auto windowed = RunInVirtualWindow(args);
    ASSERT_EQ(windowed.status, 0) << windowed.output;

    EXPECT_EQ(EndOf(headless.output), EndOf(windowed.output));
    const std::vector<Seen> w = ReadDumps(dir, "w", run);
    ASSERT_EQ(h.size(), w.size());
    for (std::size_t i = 0; i < h.size(); ++i) {
        SCOPED_TRACE(h[i].frame);
        EXPECT_EQ(h[i].state, w[i].state);
        EXPECT_EQ(h[i].distance, w[i].distance);
        EXPECT_EQ(h[i].robot.dump(), w[i].robot.dump());
    }
    for (const auto& [frame, name] : shots) {
        if (frame < 0) continue;
        EXPECT_TRUE(fs::exists(dir / name)) << name;
        if (const char* keep = std::getenv("TUMBLEBOT_SHOT_DIR"))
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
