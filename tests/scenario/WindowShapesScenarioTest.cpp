// The portrait game in windows of any shape: the board, START and a page of the shop all on screen and
// apart, the same in a window as headless, and a robot built and launched by a script in a wide window.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <string>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

struct Shape {
    int width, height;
    std::string Arg() const { return std::to_string(width) + "x" + std::to_string(height); }
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.Arg();
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return "W" + info.param.Arg();
}

// Phone portrait, landscape windows, a tall strip, the 1080x1920 reference, and a very wide strip.
const Shape kShapes[] = {{540, 960}, {960, 540}, {1920, 1080}, {300, 2000}, {1080, 1920}, {2000, 300}};

const std::string kViewport = kShopMenu + "Viewport";

bool Inside(float x, float y, const ScreenRect& r) {
    return x >= r.x && y >= r.y && x <= r.x + r.width && y <= r.y + r.height;
}
bool OnScreen(const ScreenRect& r, const Shape& s) {
    return r.width > 0.f && r.height > 0.f && r.x >= 0.f && r.y >= 0.f && r.x + r.width <= s.width &&
           r.y + r.height <= s.height;
}
bool Meet(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
ScreenRect RectOf(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The grid phase as it stands at frame 100.
fs::path Dump(const TempDir& dir, const Shape& shape, bool windowed) {
    const std::string name = (windowed ? "window-" : "headless-") + shape.Arg();
    const fs::path dump = dir / (name + ".json");
    std::vector<std::string> args = {"--window",      shape.Arg(),
                                     "--frames",      "101",
                                     "--seed",        "3",
                                     "--data-dir",    (dir / name).string(),
                                     "--dump-layout", "100:" + dump.string()};
    ProgramResult r;
    if (windowed) {
        r = RunInVirtualWindow(args, "2400x2400x24");
    } else {
        args.insert(args.begin(), "--headless");
        r = RunProgram(args);
    }
    EXPECT_EQ(r.status, 0) << r.output;
    return dump;
}

class WindowShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShapes, TheBoardStartAndAPageOfCardsAreAllOnScreenAndApart) {
    const Shape shape = GetParam();
    TempDir dir;
    LayoutQuery layout(Dump(dir, shape, false));
    const auto& json = layout.Json();
    ASSERT_EQ(json.at("state"), "RobotAssemblingState");
    EXPECT_EQ(json.at("screen").at("width"), shape.width);
    EXPECT_EQ(json.at("screen").at("height"), shape.height);

    const ScreenRect start = layout.Rect(kStartButton);
    EXPECT_TRUE(OnScreen(start, shape)) << "START " << start.x << "," << start.y;
    const ScreenRect viewport = layout.Rect(kViewport);
    EXPECT_TRUE(OnScreen(viewport, shape));

    // The cards the shop's window shows: one page, the first (the bodies), each card whole; the other
    // pages wait beyond the window's edges, where they are not drawn.
    int shown = 0;
    for (const auto& card : json.at("shop")) {
        const ScreenRect r = RectOf(card.at("rect"));
        if (!Meet(r, viewport)) continue;
        ++shown;
        EXPECT_EQ(card.at("type"), "Body") << "a " << card.at("type") << " card shows on the Body page";
        EXPECT_TRUE(OnScreen(r, shape) && Inside(r.x, r.y, viewport) &&
                    Inside(r.x + r.width, r.y + r.height, viewport))
            << "card " << card.at("id") << " is cut off";
    }
    EXPECT_EQ(shown, 3);

    ASSERT_EQ(json.at("cells").size(), 36u);
    for (const auto& cell : json.at("cells")) {
        const float x = cell.at("screen")[0].get<float>(), y = cell.at("screen")[1].get<float>();
        SCOPED_TRACE("cell " + cell.at("index").dump());
        EXPECT_TRUE(x >= 0.f && y >= 0.f && x <= shape.width && y <= shape.height) << x << "," << y;
        EXPECT_FALSE(Inside(x, y, start)) << "under START";
        EXPECT_FALSE(Inside(x, y, viewport)) << "under the shop's cards";
        for (const auto& card : json.at("shop"))
            EXPECT_FALSE(Inside(x, y, RectOf(card.at("rect")))) << "under card " << card.at("id");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes, ::testing::ValuesIn(kShapes), ShapeName);

// A real window of each shape lays the game out exactly as a headless run of that size does, so a script
// written from a headless dump presses the same things in a window.
class WindowShapesInAWindow : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShapesInAWindow, HasTheSamePositionsAsHeadless) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    const Shape shape = GetParam();
    TempDir dir;
    LayoutQuery headless(Dump(dir, shape, false));
    LayoutQuery windowed(Dump(dir, shape, true));
    ASSERT_EQ(windowed.Json().at("screen"), headless.Json().at("screen"));
    const auto& a = headless.Json().at("cells");
    const auto& b = windowed.Json().at("cells");
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_NEAR(a[i].at("screen")[axis].get<float>(), b[i].at("screen")[axis].get<float>(), 0.01f)
                << "cell " << i;
    for (const std::string& path : {kStartButton, kViewport}) {
        const ScreenRect h = headless.Rect(path), w = windowed.Rect(path);
        EXPECT_NEAR(h.x, w.x, 0.01f) << path;
        EXPECT_NEAR(h.y, w.y, 0.01f) << path;
        EXPECT_NEAR(h.width, w.width, 0.01f) << path;
        EXPECT_NEAR(h.height, w.height, 0.01f) << path;
    }
    EXPECT_EQ(headless.Json().at("shop"), windowed.Json().at("shop"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesInAWindow,
                         ::testing::Values(Shape{960, 540}, Shape{1920, 1080}, Shape{300, 2000}), ShapeName);

// Beside the column the sky goes on, dimmed to the share the data gives; inside it the sky is whole.
TEST(WindowShapesInAWindow, TheSidesShowTheSkyDimmedBesideTheColumn) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    TempDir dir;
    const fs::path shot = dir / "wide.png";
    auto r = RunInVirtualWindow({"--window", "1920x1080", "--frames", "101", "--seed", "3", "--data-dir",
                                 (dir / "d").string(), "--screenshot", "100:" + shot.string()},
                                "2400x2400x24");
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(w, 1920);
    // Row 200: the column's sky beside the board (the column runs from x 656 to 1264) and the side's.
    auto at = [&](int x, int y) { return rgb + (static_cast<std::size_t>(y) * w + x) * 3; };
    const unsigned char* column = at(680, 200);
    const unsigned char* side = at(300, 200);
    const float dim = ShippedContent().backdropBrightness;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(side[c], column[c] * dim, 14.f) << "channel " << c;
        EXPECT_LT(side[c], column[c]) << "channel " << c;
    }
    stbi_image_free(rgb);
}

// In a landscape window a script made from that window's layout builds the first robot, and START
// launches it.
TEST(WindowShapesPlay, AWideWindowBuildsAndLaunchesTheFirstRobot) {
    const Shape shape{1920, 1080};
    TempDir dir;
    LayoutQuery layout(Dump(dir, shape, false));
    Script script(110);
    BuildTheFirstRobot(layout, script);
    script.Wait(2);
    script.Tap(StartPoint(layout));
    script.Wait(30);
    script.Quit();
    WriteFile(dir / "script.txt", script.Text());
    auto r = RunProgram(Args(dir / "play", {"--window", shape.Arg(), "--seed", "3", "--frames", "2000",
                                            "--input-script", (dir / "script.txt").string()}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("GameStateMachine.Enter<RobotFallingState>"), std::string::npos) << r.output;
}

}  // namespace
