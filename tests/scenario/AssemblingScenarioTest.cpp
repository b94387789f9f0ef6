// The grid phase through the command line, as a player (or an outside test tool) drives it: layout dumps
// tell where the Start button, the shop's cards and the board's cells are; input scripts press, drag
// and release; the log, later dumps and save.json tell what happened.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// Plays the grid phase in separate runs of the program, which share nothing but files. A probe run
// first dumps the layout at frame 100, since the places to tap and drag are read from it and not
// written down here. A script starting at frame 110 is then made from those places and fed to a
// run with its own data folder, so the probe's save cannot leak in. Afterwards the tests read the
// log, the layout dumps and save.json, and some start the program again on the same data folder to
// see what it makes of the stored grid.
const std::string kPopup = "UI/Content/MainMenu/Base/InfoPopup";

TEST(AssemblingScenario, StartOnAnEmptyGridShowsTheReasonAndAnyTapClosesIt) {
    TempDir dir;
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    ASSERT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    ASSERT_TRUE(layout.Has(kStartButton)) << layout.Json().dump();

    Script script(110);
    script.Tap(StartPoint(layout));
    script.Wait(40);
    // The dump frame is noted here, after the wait and before the second tap, so the popup has had
    // 40 frames to open and nothing has closed it yet.
    const int shown = script.Frame();
    // A point in the corner, not on the popup, because any tap has to close it.
    script.Tap({40, 40});
    script.Wait(40);
    WriteFile(dir / "start.txt", script.Text());
    auto run = RunProgram(
        Args(dir / "d",
             {"--frames", std::to_string(script.Frame() + 1), "--input-script", (dir / "start.txt").string(),
              "--dump-layout", std::to_string(shown) + ":" + (dir / "shown.json").string(), "--dump-layout",
              std::to_string(script.Frame()) + ":" + (dir / "closed.json").string()}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Can't create robot"), std::string::npos) << run.output;
    // The message alone is not enough: the refused start must also leave the game in the grid
    // phase.
    EXPECT_EQ(run.output.find("Enter<RobotFallingState>"), std::string::npos);

    LayoutQuery shownDump(dir / "shown.json");
    EXPECT_EQ(shownDump.Json().at("state"), "RobotAssemblingState");
    const auto* text = shownDump.Element(kPopup + "/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->at("text"), "No body found.");
    EXPECT_GT(shownDump.Rect(kPopup).width, 100.f) << "the popup is up";
    LayoutQuery closedDump(dir / "closed.json");
    // A closed popup may be missing from the dump or still listed but shrunk to nothing; both
    // count as closed.
    EXPECT_TRUE(!closedDump.Has(kPopup) || closedDump.Rect(kPopup).width < 1.f) << "a tap closed it";
}

// Reads which cells each item id is stored on, for example 3 -> {8, 9}. The record may sit under a
// "value" key or directly under its name, and both forms are taken. Ids are object keys in the
// JSON, hence strings, and become ints here. A missing key throws, which fails the calling test.
std::map<int, std::vector<int>> GridRecord(const fs::path& save) {
    auto json = nlohmann::json::parse(ReadFile(save));
    std::map<int, std::vector<int>> cells;
    const auto& record = json.at("AssemblingSaveData");
    const auto& value = record.contains("value") ? record.at("value") : record;
    for (const auto& [id, entry] : value.at("boughtItemsData").items())
        cells[std::stoi(id)] = entry.at("itemsOnTheGrid").get<std::vector<int>>();
    return cells;
}

// Finds where things are, then writes the script that builds the first robot, presses Start and quits.
struct BuildRun {
    fs::path script;
    int built = 0;  // the frame when the robot stands on the board, before Start
};
// Works inside the caller's folder, which must stay alive as long as the returned script path is
// used. The checks are EXPECT and not ASSERT because gtest's ASSERT macros return without a value
// and so cannot stand in a function that returns one.
BuildRun WriteBuildScript(const TempDir& dir) {
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    EXPECT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    EXPECT_EQ(layout.Json().at("shop").size(), 12u) << layout.Json().dump();
    Script script(110);
    BuildTheFirstRobot(layout, script);
    // The frame is taken before the wait and the Start tap are added; a dump or screenshot at that
    // frame still shows the grid with the robot on it.
    BuildRun run{dir / "build.txt", script.Frame()};
    script.Wait(2);
    script.Tap(StartPoint(layout));
    script.Wait(10);
    script.Quit();
    WriteFile(run.script, script.Text());
    return run;
}

// The focus lost long before the robot is built: leaving (a quit line, or the end of --frames) still
// saves the grid as it is now.
TEST(AssemblingScenario, LeavingSavesTheGridBuiltAfterAnEarlierFocusLoss) {
    TempDir dir;
    auto probe = RunProgram(
        Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
    ASSERT_EQ(probe.status, 0) << probe.output;
    LayoutQuery layout(dir / "a.json");
    for (bool quitLine : {true, false}) {
        SCOPED_TRACE(quitLine ? "quit line" : "end of --frames");
        Script script(110);
        BuildTheFirstRobot(layout, script);
        script.Wait(10);
        // Without the quit line the run ends by its frame limit, five frames after the script's
        // last one.
        if (quitLine) script.Quit();
        // Each way of leaving gets its own data folder, or the second run would start from the
        // grid the first one saved and prove nothing.
        const fs::path data = dir / (quitLine ? "quit" : "frames");
        // Frame 100 comes before the script's first frame, 110, so the lines stay in time order.
        // No line gives the focus back, so the build happens with the focus still lost.
        WriteFile(dir / "build.txt", "100 focus lost\n" + script.Text());
        auto run = RunProgram(Args(data, {"--frames", std::to_string(script.Frame() + 5), "--input-script",
                                          (dir / "build.txt").string()}));
        ASSERT_EQ(run.status, 0) << run.output;
        const auto record = GridRecord(data / "save.json");
        ASSERT_EQ(record.size(), 3u);
        EXPECT_EQ(record.at(0), std::vector<int>({21}));
        EXPECT_EQ(record.at(1), std::vector<int>({33}));
        EXPECT_EQ(record.at(3), std::vector<int>({8, 9}));
    }
}

TEST(AssemblingScenario, DraggingTheStartingPartsBuildsARobotThatARestartRebuilds) {
    TempDir dir;
    const BuildRun build = WriteBuildScript(dir);
    const fs::path data = dir / "d";
    // The 2000 frames are only an upper limit; the script's quit line is there to end the run.
    auto run =
        RunProgram(Args(data, {"--frames", "2000", "--input-script", build.script.string(), "--dump-layout",
                               std::to_string(build.built) + ":" + (dir / "built.json").string()}));
    ASSERT_EQ(run.status, 0) << run.output;
    // Start with a valid robot leaves for the run.
    EXPECT_NE(run.output.find("GameStateMachine.Enter<RobotFallingState>"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Can't create robot"), std::string::npos) << run.output;

    LayoutQuery builtDump(dir / "built.json");
    std::map<int, bool> free;
    for (const auto& c : builtDump.Json().at("cells")) free[c.at("index")] = c.at("free");
    // The save names one cell per part, four in all (21, 33, 8 and 9), while the parts together
    // cover these nine. The count below makes sure that no other cell is taken.
    for (int busy : {20, 21, 26, 27, 33, 8, 14, 9, 15}) EXPECT_FALSE(free[busy]) << "cell " << busy;
    EXPECT_EQ(std::count_if(free.begin(), free.end(), [](auto& c) { return !c.second; }), 9);

    const auto record = GridRecord(data / "save.json");
    EXPECT_EQ(record.at(0), std::vector<int>({21}));
    EXPECT_EQ(record.at(1), std::vector<int>({33}));
    EXPECT_EQ(record.at(3), std::vector<int>({8, 9}));

    // The next start rebuilds the same grid, with the cards' amounts spent.
    auto again =
        RunProgram(Args(data, {"--frames", "121", "--dump-layout", "120:" + (dir / "again.json").string()}));
    ASSERT_EQ(again.status, 0) << again.output;
    LayoutQuery againDump(dir / "again.json");
    for (const auto& c : againDump.Json().at("cells"))
        EXPECT_EQ(c.at("free"), free[c.at("index")]) << c.dump();
    // Counts the cards that were checked, so a card missing from the dump fails the test instead
    // of being passed over.
    int spent = 0;
    for (const auto& card : againDump.Json().at("shop"))
        if (card.at("id") == 0 || card.at("id") == 1 || card.at("id") == 3) {
            EXPECT_EQ(card.at("amount"), 0) << card.dump();
            ++spent;
        }
    EXPECT_EQ(spent, 3);
}

// A stored record the board cannot take (a cell outside it, two legs on one place): the game starts,
// puts back on their cards what does not fit, says so once, and the next save holds the corrected record.
TEST(AssemblingScenario, AStoredRecordThatDoesNotFitTheBoardGoesBackToTheShop) {
    TempDir dir;
    const BuildRun build = WriteBuildScript(dir);
    const fs::path data = dir / "d";
    // A real run makes the save first, so the edits below start from a record in the program's own
    // format.
    ASSERT_EQ(RunProgram(Args(data, {"--frames", "2000", "--input-script", build.script.string()})).status,
              0);

    auto save = nlohmann::json::parse(ReadFile(data / "save.json"));
    auto& stored = save.at("AssemblingSaveData");
    // Must be a reference: the edits are made through it and have to land in the document that is
    // written back.
    auto& record = stored.contains("value") ? stored.at("value") : stored;
    auto& items = record.at("boughtItemsData");
    // The board has 36 cells, so 99 lies outside it, and the second 9 below asks for a place the
    // leg before it already holds. That is one body and one leg too many, the 2 parts in the log
    // message.
    items.at("0").at("itemsOnTheGrid") = {21, 99};
    items.at("3").at("itemsOnTheGrid") = {8, 9, 9};
    // Read before the run, because the run overwrites the save; the returned parts are measured
    // against these amounts.
    const int bodiesInShop = items.at("0").at("amountInTheShop");
    const int legsInShop = items.at("3").at("amountInTheShop");
    WriteFile(data / "save.json", save.dump(2));

    WriteFile(dir / "quit.txt", "150 quit\n");
    auto run = RunProgram(Args(data, {"--frames", "200", "--input-script", (dir / "quit.txt").string()}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("AssemblingSaveData: 2 stored parts did not fit the grid and went back to the shop"),
        std::string::npos)
        << run.output;
    const auto fixed = GridRecord(data / "save.json");
    EXPECT_EQ(fixed.at(0), std::vector<int>({21}));
    EXPECT_EQ(fixed.at(3), std::vector<int>({8, 9}));
    auto after = nlohmann::json::parse(ReadFile(data / "save.json"));
    const auto& afterStored = after.at("AssemblingSaveData");
    const auto& afterItems =
        (afterStored.contains("value") ? afterStored.at("value") : afterStored).at("boughtItemsData");
    // Each dropped part must come back as exactly one more on its own card, neither lost nor
    // counted twice.
    EXPECT_EQ(afterItems.at("0").at("amountInTheShop"), bodiesInShop + 1);
    EXPECT_EQ(afterItems.at("3").at("amountInTheShop"), legsInShop + 1);
}

TEST(AssemblingScenario, TheSameBuildInARealWindowSavesTheSameAndShowsTheRobot) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    TempDir dir;
    const BuildRun build = WriteBuildScript(dir);
    // Both runs get the same script but separate, fresh data folders, so the two saves can be
    // compared byte for byte.
    auto headless =
        RunProgram(Args(dir / "headless", {"--frames", "2000", "--input-script", build.script.string()}));
    ASSERT_EQ(headless.status, 0) << headless.output;
    const fs::path shot = dir / "robot.png";
    auto windowed = RunInVirtualWindow({"--data-dir", (dir / "windowed").string(), "--frames", "2000",
                                        "--input-script", build.script.string(), "--screenshot",
                                        std::to_string(build.built) + ":" + shot.string()});
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    EXPECT_EQ(ReadFile(dir / "headless" / "save.json"), ReadFile(dir / "windowed" / "save.json"));
    ASSERT_TRUE(fs::exists(shot)) << windowed.output;
    // Optional: with the variable set, the picture is copied out of the test's temporary folder to
    // be looked at. An earlier copy is replaced, since copy_file would otherwise fail on it.
    if (const char* keep = std::getenv("TUMBLEBOT_SHOT_DIR"))
        fs::copy_file(shot, fs::path(keep) / "robot.png", fs::copy_options::overwrite_existing);
}

}  // namespace
