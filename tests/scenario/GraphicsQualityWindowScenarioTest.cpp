// The graphics quality in a real window on a virtual display: what it changes is how frames are drawn,
// never what the game does; the player's choice in the settings steps through auto, low and high with
// every tap and is what the next start draws at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class GraphicsQualityWindowScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
        DumpMenuAndSettings(dir.Path());
    }

    TempDir dir;
};

TEST_F(GraphicsQualityWindowScenario, ARunDrawnAtLowPlaysExactlyAsOneDrawnAtHigh) {
    const LayoutQuery menu(dir / "menu.json");
    Script s(110);
    BuildTheFirstRobot(menu, s);
    s.Wait(30);
    s.Tap(StartPoint(menu));
    s.Wait(240);
    const int dumpFrame = s.Frame();
    s.Wait(2);
    s.Quit();
    WriteFile(dir / "run.txt", s.Text());

    std::string saves[2];
    nlohmann::json dumps[2];
    const char* qualities[] = {"high", "low"};
    for (int i = 0; i < 2; ++i) {
        const std::string q = qualities[i];
        const auto data = dir / q;
        auto r = RunInVirtualWindow({"--seed", "7", "--data-dir", data.string(), "--quality", q,
                                     "--input-script", (dir / "run.txt").string(), "--dump-layout",
                                     std::to_string(dumpFrame) + ":" + (dir / (q + ".json")).string()});
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_NE(r.output.find("GameStateMachine.Enter<RobotFallingState>"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Graphics quality: step 3") != std::string::npos, q == "low") << r.output;
        saves[i] = ReadFile(data / "save.json");
        dumps[i] = nlohmann::json::parse(ReadFile(dir / (q + ".json")));
    }
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(dumps[0].at("robot"), dumps[1].at("robot")) << "the robot is where it was, to the last digit";
    EXPECT_EQ(dumps[0].at("state"), dumps[1].at("state"));
    EXPECT_EQ(dumps[0].at("ui"), dumps[1].at("ui"));
}

TEST_F(GraphicsQualityWindowScenario, QuickTapsStepTheChoiceRoundAndTheNextStartDrawsAtIt) {
    const LayoutQuery menu(dir / "menu.json");
    const LayoutQuery settings(dir / "settings.json");
    const Point graphics = Centre(settings, kSettingsPanel + "graphicsButton");
    Script s(110);
    s.Tap(Centre(menu, kSettingsButton));
    s.Wait(30);
    // Four taps as fast as a finger goes: auto, then low, high, auto and low again.
    for (int i = 0; i < 4; ++i) {
        s.Tap(graphics);
        s.Wait(4);
    }
    s.Wait(20);
    s.Tap(Centre(settings, kSettingsPanel + "closeButton"));
    s.Wait(30);
    s.Quit();
    WriteFile(dir / "taps.txt", s.Text());
    const auto data = dir / "taps";
    auto r = RunInVirtualWindow({"--data-dir", data.string(), "--input-script", (dir / "taps.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::size_t low = r.output.find("Settings: graphics low");
    const std::size_t high = r.output.find("Settings: graphics high", low);
    const std::size_t back = r.output.find("Settings: graphics auto", high);
    ASSERT_NE(back, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Settings: graphics low", back), std::string::npos) << r.output;
    EXPECT_EQ(CountOf(r.output, "Settings: graphics"), 4u) << r.output;
    EXPECT_NE(ReadFile(data / "prefs.json").find("\"low\""), std::string::npos)
        << ReadFile(data / "prefs.json");

    // Started again without a script, the game draws at the stored choice from its first frame.
    auto again = RunInVirtualWindow({"--data-dir", data.string(), "--frames", "20"});
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("Graphics quality: step 3"), std::string::npos) << again.output;
}

// The step auto settled at is kept when the game closes, and the next start begins one step finer; a
// stored value that is no step is told and the game starts from the top, and what it settles at is kept.
TEST_F(GraphicsQualityWindowScenario,
       AutoStartsNextToWhereItSettledLastTimeAndAStoredNonsenseStartsAtTheTop) {
    struct Case {
        const char* name;
        const char* stored;
        const char* told;  // in the log, "" for the step itself
    };
    const Case cases[] = {
        {"a step", R"({"type": "int32", "value": 2})", "Graphics quality: step 1"},
        {"past the steps", R"({"type": "int32", "value": 7})",
         "preferences: GraphicsQualityStep 7 is no step; starting at the top"},
        {"a word", R"({"type": "string", "value": "fast"})",
         "preferences: GraphicsQualityStep (not a whole number) is no step; starting at the top"},
    };
    for (const Case& c : cases) {
        const auto data = dir / (std::string("data-") + c.name);
        std::filesystem::create_directories(data);
        WriteFile(data / "prefs.json", std::string(R"({"GraphicsQualityStep": )") + c.stored + "}");
        auto r = RunInVirtualWindow({"--data-dir", data.string(), "--frames", "20"});
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.told), std::string::npos) << c.name << "\n" << r.output;
        // Kept: the step the run ended at (the last one it logged, else the top).
        int last = 0;
        for (std::size_t at = r.output.find("Graphics quality: step "); at != std::string::npos;
             at = r.output.find("Graphics quality: step ", at + 1))
            last = r.output[at + std::string("Graphics quality: step ").size()] - '0';
        const auto prefs = nlohmann::json::parse(ReadFile(data / "prefs.json"));
        ASSERT_TRUE(prefs.contains("GraphicsQualityStep")) << c.name << "\n" << prefs.dump();
        EXPECT_EQ(prefs["GraphicsQualityStep"].value("value", -1), last) << c.name << "\n" << prefs.dump();
    }
}

}  // namespace
