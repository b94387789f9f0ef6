// The whole program, run as a user runs it: exit status, log lines and what lands in the data dir.
#include <gtest/gtest.h>

#include <csignal>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// Runs the whole program once or more per test and judges it from outside, by exit status, printed
// lines and the files it leaves. Most tests make a temporary folder, write an input script or a
// prepared save into it, run, and then parse save.json or a layout dump; where a second run
// matters it gets the same data folder. The statuses told apart are 0 for a normal end, 1 for a
// run that could not save and 2 for refused arguments. Output is split into lines here so that
// messages can be matched from the start of a line and counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

TEST(StartupScenario, LogsTheFourEntriesInOrderOnceEachAndExitsNormally) {
    TempDir dir;
    auto r = RunProgram({"--headless", "--frames", "200", "--data-dir", (dir / "d").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> expected = {
        "GameStateMachine.Enter<BootstrapState>", "GameStateMachine.Enter<LoadingState>",
        "GameStateMachine.Enter<InitializationState>", "GameStateMachine.Enter<RobotAssemblingState>"};
    std::vector<std::string> entries;
    for (const auto& line : Lines(r.output))
        if (line.rfind("GameStateMachine.Enter<", 0) == 0) entries.push_back(line);
    // Comparing the whole list catches a wrong order, a state entered twice and an extra state
    // alike.
    EXPECT_EQ(entries, expected) << r.output;
}

TEST(StartupScenario, FocusLossSavesAFreshProgressRecordAndTheNextRunLoadsIt) {
    TempDir dir;
    fs::path data = dir / "d";
    // Frame 150 is late enough for the game to be up, and the run goes on to frame 160, so the
    // loss is handled before the end.
    TestSupport::WriteFile(dir / "focus.txt", "# leave the app once the game is up\n150 focus lost\n");
    auto first = RunProgram({"--headless", "--frames", "160", "--data-dir", data.string(), "--input-script",
                             (dir / "focus.txt").string()});
    ASSERT_EQ(first.status, 0) << first.output;
    auto saved = nlohmann::json::parse(ReadFile(data / "save.json"));
    const auto& progress = saved.at("progress");
    EXPECT_EQ(progress.at("type"), "PlayerProgress");
    const auto& v = progress.at("value");
    EXPECT_EQ(v.at("CurrentLevelNumber"), 1);
    EXPECT_EQ(v.at("CurrentLevelIndex"), 0);
    EXPECT_EQ(v.at("IsVibroEnabled"), true);
    EXPECT_EQ(v.at("IsSoundEnabled"), false);
    EXPECT_EQ(v.at("GoldAmount"), 0);
    EXPECT_EQ(v.at("GemsAmount"), 0);
    EXPECT_EQ(v.at("DistanceTraveled"), 0.0);
    EXPECT_EQ(v.at("MaxDistanceTraveled"), 0.0);
    EXPECT_EQ(v.at("DistanceTraveledNormalized"), 0.0);
    EXPECT_EQ(v.at("IsTutorialCompleted"), false);
    EXPECT_EQ(saved.at("currentFlagPositionX").at("value"), 0.0);

    // What a second run loads comes back out at its next save: edit the stored record, run again.
    saved["progress"]["value"]["GoldAmount"] = 1234;
    // The edited values differ from the defaults checked above (level 1, sound off), so a run that
    // ignored the stored record would show.
    saved["progress"]["value"]["CurrentLevelNumber"] = 7;
    saved["progress"]["value"]["IsSoundEnabled"] = true;
    TestSupport::WriteFile(data / "save.json", saved.dump());
    auto second = RunProgram({"--headless", "--frames", "160", "--data-dir", data.string(), "--input-script",
                              (dir / "focus.txt").string()});
    ASSERT_EQ(second.status, 0) << second.output;
    // The value is copied out on purpose: the parsed document is a temporary that is gone after
    // this line, and a reference into it would dangle.
    auto again = nlohmann::json::parse(ReadFile(data / "save.json")).at("progress").at("value");
    EXPECT_EQ(again.at("GoldAmount"), 1234);
    EXPECT_EQ(again.at("CurrentLevelNumber"), 7);
    EXPECT_EQ(again.at("IsSoundEnabled"), true);
}

TEST(StartupScenario, FocusLossWhileLoadingWritesNothing) {
    TempDir dir;
    fs::path data = dir / "d";
    // Both frames fall within loading; the layout test below still finds LoadingState at frame 5.
    // The quit must not write a save either, since no progress has been loaded that could be kept.
    TestSupport::WriteFile(dir / "early.txt", "1 focus lost\n2 quit\n");
    auto r = RunProgram({"--headless", "--frames", "100", "--data-dir", data.string(), "--input-script",
                         (dir / "early.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(data / "save.json"));
}

TEST(StartupScenario, ACorruptSaveIsMovedAsideAndTheGameStartsFromDefaults) {
    TempDir dir;
    fs::path data = dir / "d";
    // Cut off in the middle of a word, as a half-written file would be, so parsing it has to fail.
    TestSupport::WriteFile(data / "save.json",
                           "{\"progress\": {\"type\": \"PlayerProgress\", \"value\": {tru");
    auto r = RunProgram({"--headless", "--frames", "200", "--data-dir", data.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("error: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GameStateMachine.Enter<RobotAssemblingState>"), std::string::npos);
    // The name is matched by its beginning only, because what follows "corrupt-" is not fixed.
    // Exactly one such file must exist and hold the old bytes unchanged, so nothing of the
    // player's data is lost.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadFile(e.path()), "{\"progress\": {\"type\": \"PlayerProgress\", \"value\": {tru");
        }
    }
    EXPECT_EQ(aside, 1);
    // The quit saved a fresh record over defaults.
    auto saved = nlohmann::json::parse(ReadFile(data / "save.json"));
    // Level 1 is the default, and the file parses again, so the damaged save has been replaced by
    // a whole one.
    EXPECT_EQ(saved.at("progress").at("value").at("CurrentLevelNumber"), 1);
}

TEST(StartupScenario, BadArgumentsAndScriptsExitWithTwoNamingTheProblemAndWriteNothing) {
    TempDir dir;
    fs::path data = dir / "d";
    // The first line is valid and the second is not, so the expected "bad.txt:2" shows that the
    // message gives the failing line, counted from 1.
    TestSupport::WriteFile(dir / "bad.txt", "10 focus lost\n20 jump 1 2\n");
    // Extra arguments for one run, and the text its output must contain so that the user can find
    // the mistake.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--frames", "soon"}, "soon"},
        {{"--input-script", (dir / "bad.txt").string()}, "bad.txt:2"},
        {{"--input-script", (dir / "missing.txt").string()}, "missing.txt"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << c.mentions << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        // Not even the folder may appear: arguments and scripts have to be checked before the data
        // folder is touched.
        EXPECT_FALSE(fs::exists(data)) << c.mentions;
    }
}

TEST(StartupScenario, SigintSigtermAndSighupQuitNormallyAndSaveFirstWhateverTheFocusWas) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (bool lostBefore : {false, true}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + (lostBefore ? ", focus lost before" : ""));
            // A fresh folder for each signal and focus case, so the save found at the end can only
            // come from this run.
            TempDir dir;
            fs::path data = dir / "d";
            // A focus loss while loading saves nothing; the way out must save all the same.
            TestSupport::WriteFile(dir / "lost.txt", "1 focus lost\n");
            std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
            if (lostBefore) args.insert(args.end(), {"--input-script", (dir / "lost.txt").string()});
            // No frame limit: the game runs until it is told to stop.
            auto r = RunProgramUntil(args, "GameStateMachine.Enter<RobotAssemblingState>", signal);
            // Status 0 means the signal was handled and the program left by its normal way out;
            // the signal's default action would have killed it.
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_TRUE(fs::exists(data / "save.json"));
        }
    }
}

TEST(StartupScenario, AnUnwritableDataDirIsSaidOnceWithANoticeOnScreenAndTheRunEndsWithOne) {
    TempDir dir;
    // A plain file where a folder is needed. It blocks the path itself and also a folder below it,
    // and unlike removed permissions it stops an administrator account too.
    TestSupport::WriteFile(dir / "file", "not a folder");
    struct Case {
        const char* name;
        fs::path data;
    };
    const Case cases[] = {{"the path is a file", dir / "file"},
                          {"the path is under a file", dir / "file" / "d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two focus losses and the end of the run give several occasions to save, yet the failure
        // may be reported only once.
        TestSupport::WriteFile(dir / "play.txt", "150 focus lost\n160 focus gained\n170 focus lost\n");
        auto r =
            RunProgram({"--headless", "--frames", "200", "--data-dir", c.data.string(), "--input-script",
                        (dir / "play.txt").string(), "--dump-layout", "190:" + (dir / "l.json").string()});
        EXPECT_EQ(r.status, 1) << r.output;
        // Collects the error lines in a lambda called on the spot, so the list can be const.
        const std::vector<std::string> errors = [&] {
            std::vector<std::string> found;
            for (const auto& line : Lines(r.output))
                if (line.rfind("error: ", 0) == 0) found.push_back(line);
            return found;
        }();
        // Exactly two: one when the folder turns out not to be writable and one at the end of the
        // run. ASSERT, because the lines below index into the list.
        ASSERT_EQ(errors.size(), 2u) << r.output;
        // Only the beginning is compared, so the message may go on with a reason; the closing
        // message below is compared whole.
        EXPECT_EQ(errors[0].rfind("error: the data folder " + c.data.string() + " cannot be written", 0), 0u)
            << errors[0];
        EXPECT_EQ(errors[1], "error: nothing of this run was saved in " + c.data.string());
        // The game is played all the same.
        EXPECT_NE(r.output.find("GameStateMachine.Enter<RobotAssemblingState>"), std::string::npos);
        const auto dump = nlohmann::json::parse(ReadFile(dir / "l.json"));
        bool shown = false;
        // Many elements have no text, so value() supplies an empty one where at() would throw.
        // Having the text is not enough: the element must also be active and its rect must have
        // some size.
        for (const auto& e : dump.at("ui"))
            if (e.value("text", "") == "Progress is not saved: the data folder cannot be written")
                shown = e.at("active") && e.at("rect")[3] > 10;
        EXPECT_TRUE(shown) << dump.dump();
        // The file standing in the way belongs to the user and must keep its content.
        EXPECT_EQ(ReadFile(dir / "file"), "not a folder");
    }

    // A folder that takes files shows no notice and ends normally.
    auto fine = RunProgram({"--headless", "--frames", "200", "--data-dir", (dir / "ok").string(),
                            "--dump-layout", "190:" + (dir / "ok.json").string()});
    // The counterpart: without it, a notice shown in every run would pass the checks above.
    EXPECT_EQ(fine.status, 0) << fine.output;
    EXPECT_EQ(fine.output.find("error: "), std::string::npos) << fine.output;
    EXPECT_EQ(ReadFile(dir / "ok.json").find("Progress is not saved"), std::string::npos);
}

TEST(StartupScenario, LayoutDumpsShowTheCurtainWhileLoadingAndTheStateOfTheFrame) {
    TempDir dir;
    auto r = RunProgram({"--headless", "--frames", "101", "--data-dir", (dir / "d").string(), "--window",
                         "600x1000", "--dump-layout", "5:" + (dir / "early.json").string(), "--dump-layout",
                         "100:" + (dir / "late.json").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    auto early = nlohmann::json::parse(ReadFile(dir / "early.json"));
    EXPECT_EQ(early.at("frame"), 5);
    EXPECT_EQ(early.at("state"), "LoadingState");
    // The window is 600x1000 here, so the curtain's expected rect of 0, 0, 600, 1000 means it
    // covers the whole window.
    EXPECT_EQ(early.at("screen").at("width"), 600);
    bool title = false;
    for (const auto& e : early.at("ui")) {
        if (e.at("path") == "Bootstrap/Services/LoadingCurtain") {
            EXPECT_EQ(e.at("rect"), nlohmann::json::parse("[0.0, 0.0, 600.0, 1000.0]"));
        }
        if (e.contains("text") && e.at("text") == "TUMBLEBOT") title = true;
    }
    EXPECT_TRUE(title) << early.dump();
    auto late = nlohmann::json::parse(ReadFile(dir / "late.json"));
    EXPECT_EQ(late.at("state"), "RobotAssemblingState");
    int tabs = 0;
    for (const auto& e : late.at("ui")) {
        const std::string path = e.at("path");
        // The curtain must be missing from the later dump altogether, not just hidden.
        EXPECT_EQ(path.find("Bootstrap/Services/LoadingCurtain"), std::string::npos)
            << "the curtain has gone";
        // Only elements with a text are counted, one for each tab's label, so a header's other
        // elements do not raise the number.
        if (path.starts_with("ShopCanvas/Shop/PagedTabMenu/Headers/") && e.contains("text")) ++tabs;
    }
    EXPECT_EQ(tabs, 4) << late.dump();
    // The board's cells, each on screen above the shop panel.
    ASSERT_EQ(late.at("cells").size(), 36u);
    for (const auto& cell : late.at("cells")) {
        EXPECT_GT(cell.at("screen")[1].get<float>(), 0.f);
        // The limit comes to 600 of the window's 1000 pixels.
        EXPECT_LT(cell.at("screen")[1].get<float>(), 1000.f * 0.6f);
    }
}

// Neither run gets --headless, a frame limit or a data folder: both options have to answer and
// leave without starting the game.
TEST(StartupScenario, HelpAndVersionPrintAndExitNormally) {
    auto help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--input-script"), std::string::npos);
    auto version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("tumblebot"), std::string::npos);
}

}  // namespace
