// The shop's pages through the command line: a swipe turns the page and a tab tap jumps to its page,
// found and checked with layout dumps as an outside test tool would.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/LayoutQuery.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

const std::string kMenu = "ShopCanvas/Shop/PagedTabMenu/";

TEST(ShopTabsScenario, ASwipeTurnsThePageAndATabTapJumpsToItsPage) {
    TempDir dir;
    auto first = RunProgram({"--headless", "--frames", "91", "--data-dir", (dir / "probe").string(),
                             "--dump-layout", "90:" + (dir / "before.json").string()});
    ASSERT_EQ(first.status, 0) << first.output;
    LayoutQuery before(dir / "before.json");
    const ScreenRect view = before.Rect(kMenu + "Viewport");
    ASSERT_GT(view.width, 0.f);
    EXPECT_NEAR(before.Rect(kMenu + "Viewport/Content/Body").x, view.x, 1.f) << "starts on the first page";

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
    WriteFile(dir / "swipe.txt", script.str());

    auto run =
        RunProgram({"--headless", "--frames", "221", "--data-dir", (dir / "d").string(), "--input-script",
                    (dir / "swipe.txt").string(), "--dump-layout", "150:" + (dir / "swiped.json").string(),
                    "--dump-layout", "220:" + (dir / "tapped.json").string()});
    ASSERT_EQ(run.status, 0) << run.output;

    LayoutQuery swiped(dir / "swiped.json");
    EXPECT_NEAR(swiped.Rect(kMenu + "Viewport/Content/Head").x, view.x, 1.f)
        << "the swipe reached the second page";
    LayoutQuery tapped(dir / "tapped.json");
    EXPECT_NEAR(tapped.Rect(kMenu + "Viewport/Content/Leg").x, view.x, 1.f)
        << "the tab tap reached the last page";
}

}  // namespace
