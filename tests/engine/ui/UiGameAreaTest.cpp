// The game's area of the window: a centred column of the game's shape in a wider window, the whole of a
// narrower one; canvases laid out in it, and hit only there.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace Engine;

namespace {

// Width over height, 0.5625: a window 1080 high allows a column 607.5 wide.
constexpr float kPortrait = 9.f / 16.f;

// Takes a looser tolerance than ExpectRect, because these rectangles are scaled from canvas units
// back to pixels.
void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

// A maxAspect of 0 means no limit on the width.
struct AreaCase {
    int width, height;
    float maxAspect;
    Rect expected;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " at most " << c.maxAspect << " wide per unit of height";
}

// The suffix keeps names unique, as gtest requires: 1920x1080 is listed twice, once with the
// portrait limit and once without.
std::string AreaName(const ::testing::TestParamInfo<AreaCase>& info) {
    const AreaCase& c = info.param;
    return std::to_string(c.width) + "x" + std::to_string(c.height) +
           (c.maxAspect > 0.f ? "Portrait" : "AnyShape");
}

class ScreenGameRectTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ScreenGameRectTest, IsACentredColumnInWiderWindowsAndTheWholeOfOthers) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(Screen::GameRectFor(c.width, c.height, c.maxAspect), c.expected);
}

// The column is height times aspect, rounded, with the rest of the width split between the sides.
// For 960x540 that is 303.75, so 304, starting at (960 - 304) / 2 = 328. For 2000x300 it is 169,
// and the start of 915.5 drops its half to 915. A 300x2000 window could hold a column 1125 wide,
// so it is used whole. An empty window must give an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenGameRectTest,
                         ::testing::Values(AreaCase{540, 960, kPortrait, {0.f, 0.f, 540.f, 960.f}},
                                           AreaCase{1080, 1920, kPortrait, {0.f, 0.f, 1080.f, 1920.f}},
                                           // 607.5 wide, rounded to whole pixels and centred.
                                           AreaCase{1920, 1080, kPortrait, {656.f, 0.f, 608.f, 1080.f}},
                                           AreaCase{960, 540, kPortrait, {328.f, 0.f, 304.f, 540.f}},
                                           AreaCase{2000, 300, kPortrait, {915.f, 0.f, 169.f, 300.f}},
                                           AreaCase{300, 2000, kPortrait, {0.f, 0.f, 300.f, 2000.f}},
                                           AreaCase{1920, 1080, 0.f, {0.f, 0.f, 1920.f, 1080.f}},
                                           AreaCase{0, 0, kPortrait, {0.f, 0.f, 0.f, 0.f}}),
                         AreaName);

class UiGameAreaTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The limit is held by Screen and not by the fixture, so TearDown has to set it back to 0
        // or later tests would be laid out in a column. The name is qualified because
        // UiFixture::Screen hides the class here.
        Engine::Screen::SetMaxAspect(kPortrait);
        canvas->scaleMode = Canvas::ScaleMode::Expand;
        events = scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        Engine::Screen::SetMaxAspect(0.f);
        UiFixture::TearDown();
    }
    // An element stretched over its parent, drawn so it can be hit.
    RectTransform* Fill(const char* name) {
        // A zero size adds nothing to the span between the anchors, so the element matches its
        // parent exactly.
        RectTransform* rt = Add(name, {});
        rt->anchorMin = {0.f, 0.f};
        rt->anchorMax = {1.f, 1.f};
        rt->gameObject()->AddComponent<Graphic>();
        return rt;
    }
    // True when the raycast finds at least one object at the pixel position. Tests call Frame
    // first, so that the canvas is laid out for the current window.
    bool Hit(Vector2 point) {
        std::vector<GameObject*> hits;
        events->RaycastAll(point, hits);
        return !hits.empty();
    }
    EventSystem* events = nullptr;
};

TEST_F(UiGameAreaTest, AWideWindowLaysTheCanvasOutInTheColumnAndHitsOnlyThere) {
    Screen(1920, 1080);
    RectTransform* fill = Fill("Fill");
    RectTransform* corner = Add("Corner", {100.f, 100.f});
    // Anchors and pivot all go to the top-right corner, so the element's own corner must meet the
    // column's.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1.f, 1.f};
    Frame();
    // The whole reference size, scaled to the column's height.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1080.f / 1920.f);
    ExpectNear(fill->ScreenRect(), {656.f, 0.f, 608.f, 1080.f});
    const Rect c = corner->ScreenRect();
    // The column's right edge is 656 + 608 = 1264, well short of the window's 1920.
    EXPECT_NEAR(c.xMax(), 1264.f, 1e-2f);
    EXPECT_NEAR(c.yMax(), 1080.f, 1e-2f);
    EXPECT_TRUE(Hit({700.f, 500.f}));
    // One point on either side of the column, which spans 656 to 1264.
    EXPECT_FALSE(Hit({600.f, 500.f}));
    EXPECT_FALSE(Hit({1300.f, 500.f}));
}

TEST_F(UiGameAreaTest, ATallWindowKeepsTheReferenceWidthAndGivesTheRoomToSpareToTheHeight) {
    Screen(300, 2000);
    RectTransform* fill = Fill("Fill");
    Frame();
    // Expand takes the smaller ratio to the 1080x1920 reference: 300 / 1080 is about 0.28, against
    // 2000 / 1920, about 1.04.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 300.f / 1080.f);
    EXPECT_NEAR(fill->rect().width, 1080.f, 1e-3f);
    // The height in canvas units grows to 7200, far above the reference 1920.
    EXPECT_NEAR(fill->rect().height, 2000.f * 1080.f / 300.f, 1e-2f);
    ExpectNear(fill->ScreenRect(), {0.f, 0.f, 300.f, 2000.f});
}

TEST_F(UiGameAreaTest, AWindowCanvasCoversTheSidesToo) {
    // The aspect limit from SetUp still holds; this canvas must ignore it.
    canvas->area = Canvas::Area::Window;
    Screen(1920, 1080);
    RectTransform* fill = Fill("Fill");
    Frame();
    ExpectNear(fill->ScreenRect(), {0.f, 0.f, 1920.f, 1080.f});
    // This point lies left of 656, where a canvas in the game's area is not hit.
    EXPECT_TRUE(Hit({100.f, 500.f}));
}

}  // namespace
