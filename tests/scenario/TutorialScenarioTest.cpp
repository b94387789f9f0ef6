// A new player on the first level through the command line: layout dumps show where each hint stands and
// which cells are open, input scripts drag, tap and close, the log and save.json tell what was learnt.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

const std::string kMerge = "UI/Content/MainMenu/Base/TutorialViewMerge";
const std::string kMergeFinger = kMerge + "/Finger";
const std::string kTap = "UI/Content/MainMenu/Base/TutorialViewTap";
const std::string kTapFinger = kTap + "/Finger";
const std::string kSpinHint = "UI/Content/HUD/Base/TutorialViewVideoSpin";
const std::string kSpinClose = kSpinHint + "/Card/CloseButton";

std::vector<int> OpenCells(const LayoutQuery& dump) {
    std::vector<int> open;
    for (const auto& c : dump.Json().at("cells"))
        if (!c.at("locked").get<bool>()) open.push_back(c.at("index"));
    return open;
}

int CardAmount(const LayoutQuery& dump, int id) {
    for (const auto& card : dump.Json().at("shop"))
        if (card.at("id") == id) return card.at("amount");
    ADD_FAILURE() << "no card " << id;
    return -1;
}

// The tip of a hint's finger: the top centre of its picture.
Point Tip(const LayoutQuery& dump, const std::string& finger) {
    const ScreenRect r = dump.Rect(finger);
    return {int(std::lround(r.CenterX())), int(std::lround(r.y))};
}

double Distance(Point a, Point b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

nlohmann::json Progress(const fs::path& save) {
    auto json = nlohmann::json::parse(ReadFile(save));
    const auto& p = json.at("progress");
    return p.contains("value") ? p.at("value") : p;
}

// Every step of the building tutorial as a player meets it: the hint where it should be, the cells open
// that the step leaves open, and a wrong drop that neither advances the step nor costs the part.
TEST(TutorialScenario, ANewPlayerIsWalkedThroughTheFirstRobotAndTheSpinHintPausesTheRun) {
    TempDir dir;
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    ASSERT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    const float viewX = layout.Rect(kShopMenu + "Viewport").x;
    auto shift = [&](const char* page) {
        return layout.Rect(kShopMenu + "Viewport/Content/" + page).x - viewX;
    };
    auto tab = [&](const char* page) { return Centre(layout, kShopMenu + "Headers/" + page); };

    // The body step: only the body's four cells are open, the finger starts on the body's card.
    ASSERT_TRUE(layout.Has(kMergeFinger)) << layout.Json().dump();
    EXPECT_FALSE(layout.Has(kTap));
    EXPECT_EQ(OpenCells(layout), std::vector<int>({20, 21, 26, 27}));
    // The finger starts on the body's card.
    EXPECT_LT(Distance(Tip(layout, kMergeFinger), CardPoint(layout, 0, shift("Body"))), 200.0);

    Script script(110);
    // Each dump is of the frame before the next move begins.
    std::map<std::string, int> at;
    // Wrong first: the body dropped on a locked cell flies back to its card.
    script.Drag(CardPoint(layout, 0, shift("Body")), CellPoint(layout, 5));
    script.Wait(40);
    at["wrong"] = script.Frame() - 1;
    script.Drag(CardPoint(layout, 0, shift("Body")), CellPoint(layout, 21));
    script.Wait(30);
    at["headTab"] = script.Frame() - 1;
    script.Tap(tab("Head"));
    script.Wait(40);
    at["head"] = script.Frame() - 1;
    script.Drag(CardPoint(layout, 1, shift("Head")), CellPoint(layout, 33));
    script.Wait(30);
    at["legTab"] = script.Frame() - 1;
    script.Tap(tab("Leg"));
    script.Wait(40);
    at["leg8"] = script.Frame() - 1;
    script.Drag(CardPoint(layout, 3, shift("Leg")), CellPoint(layout, 8));
    script.Wait(30);
    at["leg9"] = script.Frame() - 1;
    script.Drag(CardPoint(layout, 3, shift("Leg")), CellPoint(layout, 9));
    script.Wait(30);
    at["start"] = script.Frame() - 1;
    script.Tap(StartPoint(layout));
    // 0.7 s after the launch the spin hint is up; the run stands still behind it.
    script.Wait(60);
    at["paused"] = script.Frame() - 1;
    script.Wait(30);
    at["stillPaused"] = script.Frame() - 1;
    const std::string probeScript = script.Text();

    std::vector<std::string> args = {"--frames", std::to_string(script.Frame() + 1)};
    WriteFile(dir / "tutorial.txt", probeScript);
    args.insert(args.end(), {"--input-script", (dir / "tutorial.txt").string()});
    for (const auto& [name, frame] : at) {
        args.push_back("--dump-layout");
        args.push_back(std::to_string(frame) + ":" + (dir / (name + ".json")).string());
    }
    auto run = RunProgram(Args(dir / "d", args));
    ASSERT_EQ(run.status, 0) << run.output;

    LayoutQuery wrong(dir / "wrong.json");
    EXPECT_TRUE(wrong.Has(kMergeFinger)) << "a wrong drop does not end the body step";
    EXPECT_FALSE(wrong.Has(kTap));
    EXPECT_EQ(CardAmount(wrong, 0), 1) << "the body is back on its card";
    EXPECT_EQ(OpenCells(wrong), std::vector<int>({20, 21, 26, 27}));

    LayoutQuery headTab(dir / "headTab.json");
    EXPECT_FALSE(headTab.Has(kMergeFinger));
    ASSERT_TRUE(headTab.Has(kTapFinger)) << headTab.Json().dump();
    EXPECT_LT(Distance(Tip(headTab, kTapFinger), tab("Head")), 20.0) << "the tap hint is on the heads tab";
    EXPECT_EQ(OpenCells(headTab).size(), 36u) << "between the steps nothing is locked";
    EXPECT_EQ(CardAmount(headTab, 0), 0) << "the body is on the grid";

    LayoutQuery head(dir / "head.json");
    EXPECT_FALSE(head.Has(kTap));
    ASSERT_TRUE(head.Has(kMergeFinger));
    EXPECT_EQ(OpenCells(head), std::vector<int>({33}));

    LayoutQuery legTab(dir / "legTab.json");
    ASSERT_TRUE(legTab.Has(kTapFinger));
    EXPECT_LT(Distance(Tip(legTab, kTapFinger), tab("Leg")), 20.0);

    LayoutQuery leg8(dir / "leg8.json");
    ASSERT_TRUE(leg8.Has(kMergeFinger));
    EXPECT_EQ(OpenCells(leg8), std::vector<int>({8, 14}));
    LayoutQuery leg9(dir / "leg9.json");
    ASSERT_TRUE(leg9.Has(kMergeFinger));
    EXPECT_EQ(OpenCells(leg9), std::vector<int>({9, 15}));

    LayoutQuery start(dir / "start.json");
    EXPECT_FALSE(start.Has(kMergeFinger));
    ASSERT_TRUE(start.Has(kTapFinger));
    EXPECT_LT(Distance(Tip(start, kTapFinger), StartPoint(layout)), 20.0) << "the tap hint is on START";
    EXPECT_EQ(OpenCells(start).size(), 36u);

    EXPECT_NE(run.output.find("Tutorial completed."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("GameStateMachine.Enter<RobotFallingState>"), std::string::npos);

    LayoutQuery paused(dir / "paused.json");
    LayoutQuery stillPaused(dir / "stillPaused.json");
    ASSERT_TRUE(paused.Has(kSpinClose)) << paused.Json().dump();
    ASSERT_FALSE(paused.Json().at("robot").is_null());
    EXPECT_EQ(paused.Json().at("robot").at("position"), stillPaused.Json().at("robot").at("position"))
        << "the run stands still while the spin hint is up";

    // The same, then the hint closed: the run goes on, and the completion is stored on leaving.
    Script more(script.Frame());
    const Point close = Centre(paused, kSpinClose);
    more.Tap(close);
    more.Wait(30);
    const int moving = more.Frame() - 1;
    more.Wait(10);
    const int movedOn = more.Frame() - 1;
    more.Wait(2);
    more.Quit();
    WriteFile(dir / "closed.txt", probeScript + more.Text());
    auto closed = RunProgram(
        Args(dir / "d2",
             {"--frames", std::to_string(more.Frame() + 1), "--input-script", (dir / "closed.txt").string(),
              "--dump-layout", std::to_string(moving) + ":" + (dir / "moving.json").string(), "--dump-layout",
              std::to_string(movedOn) + ":" + (dir / "movedOn.json").string()}));
    ASSERT_EQ(closed.status, 0) << closed.output;
    LayoutQuery movingDump(dir / "moving.json");
    LayoutQuery movedOnDump(dir / "movedOn.json");
    EXPECT_FALSE(movingDump.Has(kSpinHint)) << "closed";
    ASSERT_FALSE(movedOnDump.Json().at("robot").is_null());
    EXPECT_NE(movingDump.Json().at("robot").at("position"), movedOnDump.Json().at("robot").at("position"))
        << "the run goes on once the hint is closed";
    EXPECT_TRUE(Progress(dir / "d2" / "save.json").at("IsTutorialCompleted").get<bool>());

    // Started again, still on the first level: no building hint and no locked cell; the spin hint
    // shows again after the next launch (it is remembered only while the game runs).
    Script again(110);
    const int again0 = again.Frame();
    again.Tap(StartPoint(layout));
    again.Wait(60);
    const int spinAgain = again.Frame();
    WriteFile(dir / "again.txt", again.Text());
    auto restart = RunProgram(
        Args(dir / "d2",
             {"--frames", std::to_string(again.Frame() + 1), "--input-script", (dir / "again.txt").string(),
              "--dump-layout", std::to_string(again0) + ":" + (dir / "grid.json").string(), "--dump-layout",
              std::to_string(spinAgain) + ":" + (dir / "spin.json").string()}));
    ASSERT_EQ(restart.status, 0) << restart.output;
    EXPECT_EQ(restart.output.find("Tutorial completed."), std::string::npos);
    LayoutQuery grid(dir / "grid.json");
    EXPECT_FALSE(grid.Has(kMerge));
    EXPECT_FALSE(grid.Has(kTap));
    EXPECT_EQ(OpenCells(grid).size(), 36u);
    LayoutQuery spin(dir / "spin.json");
    EXPECT_EQ(spin.Json().at("state"), "RobotFallingState");
    EXPECT_TRUE(spin.Has(kSpinClose)) << "the spin hint shows again after a restart";
}

}  // namespace
