// The result windows' swinging pointer: its swing, the shown position through the curve, the arc it
// draws, and which zone a position falls in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/TapOnTimeView.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

namespace {

using Vorplex::TapOnTimeView;
using Range = TapOnTimeView::MultiplierRange;

// Drives a real TapOnTimeView in a small runtime and reads the results back through its accessors
// and the arrow's rect. The fixture builds the view's object, the two ends of its arc and the
// arrow from round numbers, so expected values can be worked out by hand. The swing test lets
// frames move the pointer, the arc test holds it at chosen positions and runs a frame to have the
// arrow placed, and the zone test sets a position and asks for the multiplier with no frame at
// all.
class TapOnTimeViewTest : public ::testing::Test {
protected:
    TapOnTimeViewTest() {
        runtime.Scenes().RegisterScene("T", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        Engine::GameObject* o = scene->CreateObject("TapOnTime");
        o->AddComponent<Engine::RectTransform>();
        view = o->AddComponent<TapOnTimeView>();
        auto point = [&](const char* name, Engine::Vector2 at) {
            auto* rect = o->CreateChild(name)->AddComponent<Engine::RectTransform>();
            rect->anchoredPosition = at;
            return rect;
        };
        view->arcStart = point("Start", {-100.f, 0.f});
        view->arcStop = point("Stop", {100.f, 20.f});
        view->arrow = point("Arrow", {});
        view->arcHeight = 50.f;
        view->rotationOffset = 0.2f;
        // At speed 1 a step is as long as the frame's seconds, which is what the swing test counts
        // in.
        view->speed = 1.f;
    }
    void Frames(int n, float seconds = 0.1f) {
        for (int i = 0; i < n; ++i) runtime.Frame(seconds);
    }

    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    TapOnTimeView* view = nullptr;
};

TEST_F(TapOnTimeViewTest, SwingsBackAndForthOvershootingAnEndByOneStepAndFreezesWhenStopped) {
    // Steps of an eighth: sums of them are exact.
    Frames(1, 0.125f);  // its first frame starts it at 0 and takes the first step
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(view->RawPosition(), 0.125f);
    // Eight steps make exactly 1. Standing on the end does not turn the pointer, only passing it
    // does, so the next step still goes right, to 1.125, and flips the direction.
    Frames(7, 0.125f);
    EXPECT_EQ(view->RawPosition(), 1.f);
    EXPECT_FALSE(view->IsDirectionLeft());
    Frames(1, 0.125f);
    EXPECT_EQ(view->RawPosition(), 1.125f);
    EXPECT_TRUE(view->IsDirectionLeft());
    EXPECT_EQ(view->NormalizedPosition(), 1.f) << "shown clamped";
    Frames(3, 0.125f);
    EXPECT_EQ(view->RawPosition(), 0.75f);
    view->StopArrow();
    Frames(5, 0.125f);
    EXPECT_EQ(view->RawPosition(), 0.75f);
    // Played again it starts over from 0, keeping its direction (the first step turns it round).
    view->PlayArrow();
    Frames(1, 0.125f);
    EXPECT_EQ(view->RawPosition(), -0.125f);
    EXPECT_FALSE(view->IsDirectionLeft());
}

TEST_F(TapOnTimeViewTest, ThePointerRidesAParabolaThroughTheEndsTiltingOppositeWaysAtThem) {
    view->arrowEasing = [](float t) { return t * t; };
    // The first frame starts the swing at 0, so it has to pass before positions are put in by
    // hand.
    Frames(1);
    view->speed = 0.f;  // held where each case puts it
    // With t the shown position, x = -100 + 200t and y = 20t + 4 * 50 * t(1 - t); the tilt is 10 -
    // 20t. At t = 0.25 that gives -50, 5 + 37.5 and 5.
    struct Case {
        float raw;
        float x, y, tilt;
    };
    // Shown position t^2: 0.25 at raw 0.5, 1 at raw 1.
    for (const Case& c : {Case{0.f, -100.f, 0.f, 10.f}, Case{0.5f, -50.f, 5.f + 37.5f, 5.f}, Case{1.f, 100.f, 20.f, -10.f}}) {
        SCOPED_TRACE(c.raw);
        view->SetRawPosition(c.raw);
        Frames(1);
        const Engine::Vector2 at = view->arrow->anchoredPosition;
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_NEAR(at.y, c.y, 1e-3f);
        float tilt = view->arrow->transform()->localEulerAngles().z;
        // A tilt of -10 may read back as 350; this brings it to the signed form the cases use.
        if (tilt > 180.f) tilt -= 360.f;
        EXPECT_NEAR(tilt, c.tilt, 1e-2f);
    }
    view->SetRawPosition(0.5f);
    EXPECT_NEAR(view->Power(), 0.5f, 1e-5f);
}

TEST_F(TapOnTimeViewTest, TheFirstZoneHoldingThePositionGivesTheMultiplierAndNoneGivesMinusOneWithAnError) {
    view->multipliers = {Range{{0.f, 0.5f}, 2}, Range{{0.5f, 0.8f}, 3}, Range{{0.9f, 1.f}, 4}};
    struct Case {
        const char* name;
        float position;
        int multiplier;
    };
    const Case cases[] = {
        {"inside the first", 0.2f, 2},
        {"a shared bound goes to the first", 0.5f, 2},
        {"inside the second", 0.6f, 3},
        {"an upper bound is inside", 0.8f, 3},
        {"in the gap", 0.85f, -1},
        {"the far end", 1.f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        view->SetRawPosition(c.position);
        EXPECT_EQ(view->GetCurrentMultiplier(), c.multiplier);
        // Checked both ways: the error must come with -1 and must stay away when a zone was found.
        EXPECT_EQ(log.Contains("never fit in any range => this must not happen."), c.multiplier < 0);
    }
}

}  // namespace
