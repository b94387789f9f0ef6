// A whole run through the command line, as a player (or an outside tool) plays it: the first robot
// built by dragging, START, the finger held and lifted on a fixed schedule; layout dumps follow the
// robot, the log tells how the run ended, and the same script ends the same way in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

constexpr int kRunFrames = 60 * 45;
constexpr int kDumpEvery = 15;
// Where the finger goes during the run: the scene, clear of the HUD.
constexpr Point kScene{270, 560};
const std::string kDistanceText = "UI/Content/HUD/Base/Distance/DistanceText";

struct RunScript {
    fs::path path;
    int start = 0;  // the frame START is tapped
    int end = 0;    // the last frame
};

// Builds the first robot, taps START, then holds for `hold` frames and lifts for `lift` frames, again and
// again (a `hold` of 0: never touches).
RunScript WriteRunScript(const TempDir& dir, const std::string& name, int hold, int lift) {
    auto probe = RunProgram(
        Args(dir / ("probe-" + name), {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    EXPECT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    Script script(110);
    BuildTheFirstRobot(layout, script);
    script.Wait(2);
    RunScript run;
    run.start = script.Frame();
    script.Tap(StartPoint(layout));
    script.Wait(30);
    while (hold > 0 && script.Frame() < run.start + kRunFrames - hold - lift) {
        script.Hold(kScene, hold);
        script.Wait(lift);
    }
    run.end = run.start + kRunFrames;
    run.path = dir / (name + ".txt");
    WriteFile(run.path, script.Text());
    return run;
}

std::vector<std::string> DumpArgs(const TempDir& dir, const std::string& name, const RunScript& run) {
    std::vector<std::string> args = {"--frames", std::to_string(run.end + 1), "--input-script", run.path.string()};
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

TEST(RunScenario, AFixedFingerScheduleEndsTheRunAtTheFinishOrOneSecondAfterTheRobotIsDestroyed) {
    struct Case {
        const char* name;
        int hold, lift;
    };
    for (const Case& c : {Case{"schedule", 16, 26}, Case{"untouched", 0, 0}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunScript run = WriteRunScript(dir, c.name, c.hold, c.lift);
        auto result = RunProgram(Args(dir / "d", DumpArgs(dir, c.name, run)));
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string end = EndOf(result.output);
        const std::vector<Seen> seen = ReadDumps(dir, c.name, run);
        ExpectARun(seen, end);
        std::cout << c.name << ": " << end << "\n";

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
    const RunScript run = WriteRunScript(dir, "schedule", 16, 26);
    auto headless = RunProgram(Args(dir / "h", DumpArgs(dir, "h", run)));
    ASSERT_EQ(headless.status, 0) << headless.output;
    std::vector<std::string> args = {"--data-dir", (dir / "w").string()};
    for (const std::string& a : DumpArgs(dir, "w", run)) args.push_back(a);
    auto windowed = RunInVirtualWindow(args);
    ASSERT_EQ(windowed.status, 0) << windowed.output;

    EXPECT_EQ(EndOf(headless.output), EndOf(windowed.output));
    const std::vector<Seen> h = ReadDumps(dir, "h", run);
    const std::vector<Seen> w = ReadDumps(dir, "w", run);
    ASSERT_EQ(h.size(), w.size());
    for (std::size_t i = 0; i < h.size(); ++i) {
        SCOPED_TRACE(h[i].frame);
        EXPECT_EQ(h[i].state, w[i].state);
        EXPECT_EQ(h[i].distance, w[i].distance);
        EXPECT_EQ(h[i].robot.dump(), w[i].robot.dump());
    }
}

}  // namespace
