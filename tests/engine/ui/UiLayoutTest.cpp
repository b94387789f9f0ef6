/*
 * Checks how a canvas scales to the screen and how elements get their rectangles from anchors,
 * pivot, position and size. Parameterized cases cover canvas scaling and single placements, while
 * the separate tests cover offsets, nested scale and rotation, caching and copying. Local
 * rectangles are in canvas units around the pivot, and screen rectangles are in pixels from the
 * bottom-left. Most checks run a frame first, because a screen rectangle that was already computed
 * stays as it was until the next pass.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "UiFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

// A match of 0 scales by the width ratio and 1 by the height ratio. At 0.5 the two are blended by
// their geometric mean: for 1280x720 they are 1.185 and 0.375, and the root of their product is
// 2/3. The root size is the screen divided by the scale, here 1920x1080.
struct ScaleCase {
    int width, height;
    float match;
    float scale;
    Vector2 rootSize;
};

// "540x960_match_0.5": the screen and how the canvas matches it.
std::string ScaleName(const ScaleCase& c) {
    // std::to_string writes six decimals, so there is a point for the search to stop at even for
    // zero. 0.500000 becomes 0.5 and then 0_5, while 1.000000 becomes "1." and loses the point as
    // well. The result must hold only letters, digits and underscores to be a valid gtest name.
    std::string match = std::to_string(c.match);
    match.erase(match.find_last_not_of('0') + 1);
    if (match.back() == '.') match.pop_back();
    std::replace(match.begin(), match.end(), '.', '_');
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_match_" + match;
}

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << ScaleName(c);
}

class UiCanvasTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiCanvasTest, ScalesTheReferenceToTheScreenAndTheRootCoversIt) {
    const ScaleCase& c = GetParam();
    // Replaces the 1080x1920 set in SetUp, and has to come before Frame, which lays the canvas out
    // for the new size.
    Screen(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    Frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    // The root's rectangle lies around its central pivot: 1280x720 matched by width gives
    // 1080x607.5 starting at (-540, -303.75). The wider tolerance allows for the rounded 3413.33
    // in the cases.
    ExpectRect(canvasRect->rect(), -c.rootSize.x / 2, -c.rootSize.y / 2, c.rootSize.x, c.rootSize.y, 0.05f);
    ExpectRect(canvasRect->ScreenRect(), 0.f, 0.f, static_cast<float>(c.width), static_cast<float>(c.height),
               0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiCanvasTest,
                         ::testing::Values(ScaleCase{540, 960, 0.5f, 0.5f, {1080.f, 1920.f}},
                                           ScaleCase{1080, 1920, 0.5f, 1.f, {1080.f, 1920.f}},
                                           ScaleCase{1080, 1920, 0.f, 1.f, {1080.f, 1920.f}},
                                           ScaleCase{1280, 720, 0.f, 1280.f / 1080.f, {1080.f, 607.5f}},
                                           ScaleCase{1280, 720, 1.f, 0.375f, {3413.33f, 1920.f}},
                                           ScaleCase{1280, 720, 0.5f, 2.f / 3.f, {1920.f, 1080.f}}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return ScaleName(info.param);
                         });

// The same element seen twice: local is in canvas units measured from the pivot, screen is after
// anchoring and scaling.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect local;   // rect()
    Rect screen;  // pixels on a 540x960 screen, origin bottom-left
};

using UiRectTransformTest = UiFixture;

// ctest shows the case by its name.
void PrintTo(const RectCase& c, std::ostream* out) {
    *out << c.name;
}

class UiRectTest : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(UiRectTest, ComputesLocalAndScreenRectangles) {
    const RectCase& c = GetParam();
    // Half the reference in both directions, so the scale is 0.5 and two canvas units make one
    // pixel.
    Screen(540, 960);
    RectTransform* rt = Add("E", c.size, c.position);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    Frame();
    SCOPED_TRACE(c.name);
    ExpectRect(rt->rect(), c.local.x, c.local.y, c.local.width, c.local.height);
    ExpectRect(rt->layoutRect(), c.local.x, c.local.y, c.local.width, c.local.height);
    ExpectRect(rt->ScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    // Flips y to count down from the top edge: in the top-left case 960 - 840 - 100 = 20, which is
    // its 40-unit drop at half scale.
    ExpectRect(rt->ScreenRectTopLeft(960.f), c.screen.x, 960.f - c.screen.y - c.screen.height, c.screen.width,
               c.screen.height);
}

// In the fixed case the anchor is the screen centre (270, 480); half of (100, 40) moves the pivot
// to (320, 500), and a 100x50 pixel box around it starts at (270, 475). When stretched, size is
// added to the anchor span, so -100 leaves 1080 - 100 = 980 units, or 490 pixels with 25 free on
// each side. In the last case the anchors sit at a quarter of the height, 240 pixels, and the
// 10-unit position adds 5.
INSTANTIATE_TEST_SUITE_P(Placements, UiRectTest,
                         ::testing::Values(RectCase{"fixed",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {100.f, 40.f},
                                                    {200.f, 100.f},
                                                    {-100.f, -50.f, 200.f, 100.f},
                                                    {270.f, 475.f, 100.f, 50.f}},
                                           RectCase{"top-left pivot",
                                                    {0.f, 1.f},
                                                    {0.f, 1.f},
                                                    {0.f, 1.f},
                                                    {20.f, -40.f},
                                                    {300.f, 200.f},
                                                    {0.f, -200.f, 300.f, 200.f},
                                                    {10.f, 840.f, 150.f, 100.f}},
                                           RectCase{"stretched",
                                                    {0.f, 0.f},
                                                    {1.f, 1.f},
                                                    {.5f, .5f},
                                                    {0.f, 0.f},
                                                    {-100.f, -200.f},
                                                    {-490.f, -860.f, 980.f, 1720.f},
                                                    {25.f, 50.f, 490.f, 860.f}},
                                           RectCase{"stretched across, bottom pivot",
                                                    {0.f, .25f},
                                                    {1.f, .25f},
                                                    {.5f, 0.f},
                                                    {0.f, 10.f},
                                                    {0.f, 80.f},
                                                    {-540.f, 0.f, 1080.f, 80.f},
                                                    {0.f, 245.f, 540.f, 40.f}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Turns "top-left pivot" into top_left_pivot, since gtest does not
                             // accept spaces or hyphens in names. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(UiRectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* rt = Add("E", {200.f, 100.f}, {10.f, 20.f});
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    // An off-centre pivot makes the setters change position and size together; moving one corner
    // would shift the other if the pivot were left out.
    rt->pivot = {0.25f, 0.75f};
    const Vector2 max = rt->offsetMax();
    rt->SetOffsetMin({30.f, 40.f});
    EXPECT_EQ(rt->offsetMin(), (Vector2{30.f, 40.f}));
    EXPECT_NEAR(rt->offsetMax().x, max.x, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, max.y, 1e-4f);
    rt->SetOffsetMax({-50.f, -60.f});
    EXPECT_NEAR(rt->offsetMin().x, 30.f, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 40.f, 1e-4f);
    Frame();
    // The corners are inset by (30, 40) and (50, 60) from the screen's, which leaves 1000x1820.
    ExpectRect(rt->ScreenRect(), 30.f, 40.f, 1080.f - 80.f, 1920.f - 100.f);

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500.f);
    // The new width has to show in rect() without another Frame.
    EXPECT_NEAR(rt->rect().width, 500.f, 1e-3f);
    // The edge setters replace the stretch: 10 in from the right and 100 wide puts the left edge
    // at 970, and 20 down from the top and 50 high puts the bottom at 1850.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10.f, 100.f);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20.f, 50.f);
    Frame();
    ExpectRect(rt->ScreenRect(), 1080.f - 110.f, 1920.f - 70.f, 100.f, 50.f);
}

TEST_F(UiRectTransformTest, ScaleAndRotationComeFromTheTransformAndNest) {
    RectTransform* parent = Add("P", {200.f, 100.f}, {100.f, 0.f});
    parent->transform()->SetLocalScale({2.f, 2.f, 1.f});
    RectTransform* child = Add(parent->gameObject(), "C", {20.f, 10.f}, {50.f, 0.f});
    child->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 90.f));
    Frame();
    // The parent's centre is at (640, 960), and its doubled size of 400x200 reaches 200 and 100 to
    // either side.
    ExpectRect(parent->ScreenRect(), 640.f - 200.f, 960.f - 100.f, 400.f, 200.f);
    Vector2 corners[4];
    child->GetWorldCorners(corners);
    // Centre at the parent's pivot plus 2 * 50 to the right; a quarter turn makes it 20 tall, 40 wide.
    ExpectRect(child->ScreenRect(), 740.f - 10.f, 960.f - 20.f, 20.f, 40.f);
    // Before the turn this corner is (-20, -10) from the centre at (740, 960); a quarter turn
    // anticlockwise makes that (10, -20).
    EXPECT_NEAR(corners[0].x, 750.f, 1e-3f);  // bottom-left corner turned to the lower right
    EXPECT_NEAR(corners[0].y, 940.f, 1e-3f);
    // 15 above the centre is inside only because of the turn: unrotated, the child would reach
    // just 10 up.
    EXPECT_TRUE(child->ContainsScreenPoint({745.f, 975.f}));
    EXPECT_FALSE(child->ContainsScreenPoint({715.f, 960.f}));
}

TEST_F(UiRectTransformTest, IsComputedOnDemandBeforeAnyPassAndCachedUntilTheNext) {
    RectTransform* rt = Add("E", {100.f, 100.f});
    // No frame has run yet, so this call has to compute the layout itself: 540 - 50 and 960 - 50.
    ExpectRect(rt->ScreenRect(), 490.f, 910.f, 100.f, 100.f);
    Frame();
    rt->anchoredPosition = {100.f, 0.f};
    // The position has changed, but the old rectangle stays until the next pass.
    ExpectRect(rt->ScreenRect(), 490.f, 910.f, 100.f, 100.f);
    Frame();
    ExpectRect(rt->ScreenRect(), 590.f, 910.f, 100.f, 100.f);
}

TEST_F(UiRectTransformTest, ACopyIsLaidOutUnderItsNewParent) {
    RectTransform* left = Add("Left", {200.f, 200.f}, {-300.f, 0.f});
    RectTransform* right = Add("Right", {200.f, 200.f}, {300.f, 0.f});
    RectTransform* item = Add(left->gameObject(), "Item", {50.f, 50.f});
    Frame();
    GameObject* copy = Instantiate(*item->gameObject(), right->transform());
    // Read without a Frame after copying. The original's rectangle was computed at x 215 under
    // Left, and a copy that kept it would fail here; under Right the centre is 840, so the left
    // edge is 815.
    ExpectRect(copy->GetComponent<RectTransform>()->ScreenRect(), 815.f, 935.f, 50.f, 50.f);
    // The item is centred vertically, so measuring from the top gives the same y: 1920 - 935 - 50
    // = 935.
    ExpectRect(copy->GetComponent<RectTransform>()->ScreenRectTopLeft(), 815.f, 935.f, 50.f, 50.f);
}

}  // namespace
