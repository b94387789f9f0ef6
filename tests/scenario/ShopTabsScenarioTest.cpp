// The shop's pages through the command line: a swipe turns the page and a tab tap jumps to its page,
// found and checked with layout dumps as an outside test tool would.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

const std::string kMenu = "ShopCanvas/Shop/PagedTabMenu/";

// In a tall window and in a landscape one, where the pages are a column narrower than the window. Fault:
// there the last page's scroll position came out a rounding step past its end, read as the pages pulled
// past it, and no tab tap could leave the last page.
TEST(ShopTabsScenario, ASwipeTurnsThePageAndATabTapJumpsToItsPage) {
    for (const char* window : {"540x960", "960x540"}) {
        SCOPED_TRACE(window);
        TempDir dir;
        auto first =
            RunProgram({"--headless", "--window", window, "--frames", "91", "--data-dir",
                        (dir / "probe").string(), "--dump-layout", "90:" + (dir / "before.json").string()});
        ASSERT_EQ(first.status, 0) << first.output;
        LayoutQuery before(dir / "before.json");
        const ScreenRect view = before.Rect(kMenu + "Viewport");
        ASSERT_GT(view.width, 0.f);
        EXPECT_NEAR(before.Rect(kMenu + "Viewport/Content/Body").x, view.x, 1.f)
            << "starts on the first page";

        // A leftward swipe along the page's hint line (a press on a card would pull a part out), then a tap
        // on the last tab.
        std::ostringstream script;
        const int y = std::lround(before.Rect(kMenu + "Viewport/Content/Body/Hint").CenterY());
        int x = std::lround(view.x + view.width * 0.8f);
        script << "100 down " << x << " " << y << "\n";
        for (int frame = 101; frame <= 110; ++frame) {
            x -= std::lround(view.width * 0.07f);
            script << frame << " move " << x << " " << y << "\n";
        }
        script << "111 up " << x << " " << y << "\n";
        script << "160 down " << before.At(kMenu + "Headers/Leg") << "\n";
        script << "162 up " << before.At(kMenu + "Headers/Leg") << "\n";
        script << "230 down " << before.At(kMenu + "Headers/Arm") << "\n";
        script << "232 up " << before.At(kMenu + "Headers/Arm") << "\n";
        WriteFile(dir / "swipe.txt", script.str());

        auto run = RunProgram({"--headless", "--window", window, "--frames", "291", "--data-dir",
                               (dir / "d").string(), "--input-script", (dir / "swipe.txt").string(),
                               "--dump-layout", "150:" + (dir / "swiped.json").string(), "--dump-layout",
                               "220:" + (dir / "tapped.json").string(), "--dump-layout",
                               "290:" + (dir / "back.json").string()});
        ASSERT_EQ(run.status, 0) << run.output;

        LayoutQuery swiped(dir / "swiped.json");
        EXPECT_NEAR(swiped.Rect(kMenu + "Viewport/Content/Head").x, view.x, 1.f)
            << "the swipe reached the second page";
        LayoutQuery tapped(dir / "tapped.json");
        EXPECT_NEAR(tapped.Rect(kMenu + "Viewport/Content/Leg").x, view.x, 1.f)
            << "the tab tap reached the last page";
        LayoutQuery back(dir / "back.json");
        EXPECT_NEAR(back.Rect(kMenu + "Viewport/Content/Arm").x, view.x, 1.f)
            << "a tab tap leaves the last page";
    }
}

// Fault: the tab button's own press animation set the tab's scale back after a tap, and every tab had the
// same colour, so the current tab could not be told from the others. After any tap (the current tab's
// own included, taps in quick succession) or swipe the current tab is the largest and the only one in the
// highlight colour; the others all look alike.
TEST(ShopTabsScenario, TheCurrentTabStandsOutBySizeAndColourAfterEveryTapAndSwipe) {
    TempDir dir;
    const char* tabs[] = {"Body", "Head", "Arm", "Leg"};
    auto probe = RunProgram({"--headless", "--frames", "91", "--data-dir", (dir / "probe").string(),
                             "--dump-layout", "90:" + (dir / "probe.json").string()});
    ASSERT_EQ(probe.status, 0) << probe.output;
    LayoutQuery before(dir / "probe.json");
    auto tap = [&](int frame, const char* tab) {
        const std::string at = before.At(kMenu + "Headers/" + tab);
        return std::to_string(frame) + " down " + at + "\n" + std::to_string(frame + 2) + " up " + at + "\n";
    };
    const int hintY = std::lround(before.Rect(kMenu + "Viewport/Content/Body/Hint").CenterY());
    auto swipe = [&](int frame, int from, int to) {
        // A flick: the finger still moving when it lifts.
        std::ostringstream out;
        out << frame << " down " << from << " " << hintY << "\n";
        for (int i = 1; i <= 4; ++i)
            out << frame + 2 * i << " move " << from + (to - from) * i / 5 << " " << hintY << "\n";
        out << frame + 10 << " up " << to << " " << hintY << "\n";
        return out.str();
    };
    struct Step {
        const char* what;
        std::string script;
        int current;  // the tab that must stand out 50 frames after the step starts
    };
    const Step steps[] = {
        {"at start", "", 0},
        {"a tap on Head", tap(100, "Head"), 1},
        {"a tap on Arm", tap(150, "Arm"), 2},
        {"a tap on Leg", tap(200, "Leg"), 3},
        {"a tap on Body", tap(250, "Body"), 0},
        {"a second tap on Body", tap(300, "Body"), 0},
        {"Head then Leg in quick succession", tap(350, "Head") + tap(356, "Leg"), 3},
        {"a swipe back one page", swipe(400, 100, 430), 2},
        {"a swipe on one page", swipe(450, 430, 100), 3},
    };
    std::string script;
    std::vector<std::string> args = {"--headless", "--frames", "510", "--data-dir", (dir / "d").string()};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        script += steps[i].script;
        const int frame = i == 0 ? 90 : 50 * int(i + 1) + 48;
        args.insert(args.end(), {"--dump-layout", std::to_string(frame) + ":" +
                                                      (dir / (std::to_string(i) + ".json")).string()});
    }
    WriteFile(dir / "tabs.txt", script);
    args.insert(args.end(), {"--input-script", (dir / "tabs.txt").string()});
    auto run = RunProgram(args);
    ASSERT_EQ(run.status, 0) << run.output;

    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        LayoutQuery dump(dir / (std::to_string(i) + ".json"));
        const std::string current = kMenu + "Headers/" + tabs[steps[i].current];
        const float currentWidth = dump.Rect(current).width;
        // A tab's colour is its background's.
        auto colour = [&](const std::string& tab) {
            const nlohmann::json* bg = dump.Element(tab + "/Face/Bg");
            return bg ? bg->value("color", nlohmann::json::array()) : nlohmann::json::array();
        };
        const nlohmann::json currentColour = colour(current);
        ASSERT_EQ(currentColour.size(), 4u);
        std::vector<float> otherWidths;
        std::vector<nlohmann::json> otherColours;
        for (const char* tab : tabs) {
            const std::string path = kMenu + "Headers/" + tab;
            if (path == current) continue;
            otherWidths.push_back(dump.Rect(path).width);
            otherColours.push_back(colour(path));
            ASSERT_EQ(otherColours.back().size(), 4u);
        }
        for (std::size_t k = 0; k < otherWidths.size(); ++k) {
            EXPECT_GT(currentWidth, otherWidths[k] * 1.1f) << "the current tab is clearly larger";
            EXPECT_NEAR(otherWidths[k], otherWidths[0], 0.5f) << "the other tabs are one size";
            EXPECT_EQ(otherColours[k], otherColours[0]) << "the other tabs are one colour";
            float difference = 0.f;
            for (int c = 0; c < 3; ++c)
                difference += std::fabs(currentColour[c].get<float>() - otherColours[k][c].get<float>());
            EXPECT_GT(difference, 0.3f) << "the current tab has a colour of its own";
        }
    }
}

}  // namespace
