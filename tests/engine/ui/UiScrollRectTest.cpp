/*
 * Drives a scroll view with simulated mouse input and checks how its content moves. Mouse feeds
 * one frame of input and runs it, and DragBy and Frames build whole gestures from such steps. The
 * tests then read the content's anchored position along with the view's normalized position and
 * velocity. The content can travel 1200 - 400 = 800 units, and at this screen size one unit is one
 * pixel.
 */
#include <cmath>
#include <ostream>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;

namespace {

// Centre of the 1080x1920 screen and so of the view, where a press lands on its Graphic.
const Vector2 kCentre{540.f, 960.f};

// A 400x400 view over a 400x1200 column, its top edge showing.
class UiScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        RectTransform* view = Add("View", {400.f, 400.f});
        view->gameObject()->AddComponent<Graphic>();
        view->gameObject()->AddComponent<Mask>();
        content = Add(view->gameObject(), "Content", {400.f, 1200.f});
        // Pinned by its top-left corner, the content has y 0 when its top shows and y 800 when its
        // bottom does; dragging up raises y.
        content->anchorMin = content->anchorMax = content->pivot = {0.f, 1.f};
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Lays out the view and its content before the first press arrives.
        Frame();
    }
    // The input frame is opened before the position and button are set, and Frame runs last so
    // that the scene sees them.
    void Mouse(Vector2 at, bool held) {
        Input::State().BeginFrame();
        Input::State().SetMousePosition(at);
        Input::State().SetMouseButton(held);
        Frame();
    }
    // Press, pass the drag threshold, then move `dy` further in one frame (each step one frame).
    void DragBy(float dy, bool release = true) {
        Mouse(kCentre, true);
        const float sign = dy < 0.f ? -1.f : 1.f;
        Mouse(kCentre + Vector2{0.f, 20.f * sign}, true);
        Mouse(kCentre + Vector2{0.f, 20.f * sign + dy}, true);
        if (release) Mouse(kCentre + Vector2{0.f, 20.f * sign + dy}, false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Mouse(kCentre, false);
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScrollRectTest, DraggingMovesTheContentAndTheNormalizedPosition) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.f);
    // With inertia off the content must stay where it was let go, as the five idle frames confirm.
    scroll->inertia = false;
    DragBy(80.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 80.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.f);
    // 1 is the top and 0 the bottom, so 80 of 800 units down gives 1 - 0.1 = 0.9.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.9f, 1e-5f);
    Frames(5);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 80.f);
}

TEST_F(UiScrollRectTest, NormalizedPositionRoundTrips) {
    scroll->SetNormalizedPosition({0.f, 0.25f});
    // (1 - 0.25) * 800 = 600.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
    scroll->SetNormalizedPosition({0.f, 0.f});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800.f);
}

TEST_F(UiScrollRectTest, InertiaCoastsAndDecelerates) {
    Mouse(kCentre, true);
    // Six steps of 20 pixels, one a frame, keep the pointer moving right up to release, so there
    // is speed left to coast on.
    for (int i = 1; i <= 6; ++i) Mouse(kCentre + Vector2{0.f, 20.f * static_cast<float>(i)}, true);
    Mouse(kCentre + Vector2{0.f, 120.f}, false);
    const float released = content->anchoredPosition.y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100.f);
    Frames(10);
    EXPECT_GT(content->anchoredPosition.y, released);
    EXPECT_LT(scroll->velocity().y, speed);
    Frames(600);
    // After ten more seconds the speed must be exactly zero and not merely small, so that the
    // content truly rests.
    EXPECT_EQ(scroll->velocity().y, 0.f);
    const float rest = content->anchoredPosition.y;
    Frames(5);
    EXPECT_EQ(content->anchoredPosition.y, rest);
}

struct EdgeCase {
    const char* name;
    ScrollRect::MovementType type;
    // Elastic gives a range because the content follows the pull only in part; the other two types
    // give a single value.
    float minWhilePulled, maxWhilePulled;  // content y while dragged 80 past the top
    float settled;
};

// ctest shows the case by its name.
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class UiScrollRectEdgeTest : public UiScrollRectTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(UiScrollRectEdgeTest, PullingPastTheTop) {
    scroll->movementType = GetParam().type;
    scroll->inertia = false;  // so only the edge handling moves the content after release
    DragBy(-80.f, false);
    EXPECT_GE(content->anchoredPosition.y, GetParam().minWhilePulled);
    EXPECT_LE(content->anchoredPosition.y, GetParam().maxWhilePulled);
    // Lets go where the drag ended, 20 + 80 below the centre, so the release itself pulls no
    // further.
    Mouse(kCentre + Vector2{0.f, -100.f}, false);
    // Two seconds, enough for the elastic content to come back to within half a unit of the edge.
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition.y, GetParam().settled, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Movement, UiScrollRectEdgeTest,
    ::testing::Values(EdgeCase{"Elastic", ScrollRect::MovementType::Elastic, -79.f, -1.f, 0.f},
                      EdgeCase{"Clamped", ScrollRect::MovementType::Clamped, 0.f, 0.f, 0.f},
                      EdgeCase{"Unrestricted", ScrollRect::MovementType::Unrestricted, -80.f, -80.f, -80.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
