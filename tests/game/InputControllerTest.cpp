/*
 * Each test writes raw mouse and touch events into the process-wide `Input::State()`, runs one
 * frame of a real `Runtime`, and then reads what the controller made of them. `SetUp` builds a
 * scene holding an event system and a controller joined by hand. `Frame` is the one way time
 * passes, so a press and its later hold take two calls. Because the input state is shared by all
 * tests, it is reset both before and after each of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Models/CameraAgent.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/InputController/InputController.h"
#include "Services/InputJoystick/InputJoyStick.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using namespace Vorplex;
using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

using Feed = std::function<void(Input&)>;

// A 500 x 800 screen; input is fed the way the front-end does: BeginFrame, this frame's events, the frame.
class InputControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The input state outlives the fixture, so a button left down elsewhere would otherwise
        // show up here as held.
        Input::State().Reset();
        Input::State().SetScreenSize(500, 800);
        runtime.Scenes().RegisterScene("Main", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Main");
        eventSystem = scene->CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        controller = scene->CreateObject("InputController")->AddComponent<InputController>();
        // Without this link the controller reports no press at all, as the test with the fresh
        // controller shows.
        controller->SetEventSystem(eventSystem);
    }
    void TearDown() override { Input::State().Reset(); }

    // Events must come after `BeginFrame` and before the runtime's frame to count for this frame.
    // A null feed is a frame without new events: a button pressed earlier stays down and reads as
    // held.
    void Frame(const Feed& feed = nullptr) {
        Input::State().BeginFrame();
        if (feed) feed(Input::State());
        runtime.Frame(1.f / 60.f);
    }

    Engine::Runtime runtime;
    // These pointers are borrowed from the runtime's scene; the fixture deletes none of them.
    Engine::Scene* scene = nullptr;
    Engine::EventSystem* eventSystem = nullptr;
    InputController* controller = nullptr;
};

struct Flags {
    bool down, up, held, touchHeld, mouseHeld;
};

// Compares the five plain flags, then their scene variants with the same values, and last expects
// the five UI variants to be false. It suits only tests that put nothing under the pointer.
void ExpectFlags(const InputController& c, const Flags& e) {
    EXPECT_EQ(c.GetPointerDown(), e.down);
    EXPECT_EQ(c.GetPointerUp(), e.up);
    EXPECT_EQ(c.GetPointerHeld(), e.held);
    EXPECT_EQ(c.GetTouchHeld(), e.touchHeld);
    EXPECT_EQ(c.GetMouseHeld(), e.mouseHeld);
    // Nothing is over the user interface, so every flag that is set is set for the scene.
    EXPECT_EQ(c.GetPointerDownOnScene(), e.down);
    EXPECT_EQ(c.GetPointerUpOnScene(), e.up);
    EXPECT_EQ(c.GetPointerHeldOnScene(), e.held);
    EXPECT_EQ(c.GetTouchHeldOnScene(), e.touchHeld);
    EXPECT_EQ(c.GetMouseHeldOnScene(), e.mouseHeld);
    // One check covers all five UI flags, so a failure does not say which of them was set.
    EXPECT_FALSE(c.GetPointerDownOnUI() || c.GetPointerUpOnUI() || c.GetPointerHeldOnUI() ||
                 c.GetTouchHeldOnUI() || c.GetMouseHeldOnUI());
}

const Vector2 kAt{100.f, 200.f};

TEST_F(InputControllerTest, ReadsTheFirstTouchBeforeTheMouseAndOneOfDownHeldUpAFrame) {
    struct Case {
        const char* name;
        // Whatever this frame leaves pressed carries over into `now`: the mouse button set here is
        // still down when the touch begins, yet no mouse flag is expected.
        Feed before;  // the previous frame
        Feed now;
        Flags expected;
    };
    const Case cases[] = {
        {"touch begins while the mouse is held: only the touch",
         [](Input& in) { in.SetMouseButton(true); },
         [](Input& in) { in.SetTouch(0, TouchPhase::Began, kAt); },
         {true, false, false, false, false}},
        {"touch ends while the mouse is held",
         [](Input& in) { in.SetMouseButton(true); },
         [](Input& in) { in.SetTouch(0, TouchPhase::Ended, kAt); },
         {false, true, false, false, false}},
        {"touch begins and moves on within one frame: the press",
         nullptr,
         [](Input& in) {
             in.SetTouch(0, TouchPhase::Began, kAt);
             // The second call writes to the same touch within the same frame. The press must
             // survive it, or a quick flick would start as held without ever being down.
             in.SetTouch(0, TouchPhase::Moved, kAt + Vector2{40.f, 0.f});
         },
         {true, false, false, false, false}},
        {"touch stands still",
         [](Input& in) { in.SetTouch(0, TouchPhase::Began, kAt); },
         nullptr,
         {false, false, true, true, false}},
        {"touch cancelled counts as held",
         [](Input& in) { in.SetTouch(0, TouchPhase::Began, kAt); },
         [](Input& in) { in.SetTouch(0, TouchPhase::Canceled, kAt); },
         {false, false, true, true, false}},
        {"mouse pressed and released in one frame: only the press",
         nullptr,
         [](Input& in) {
             in.SetMouseButton(true);
             // The release is not reported together with the press: at most one of down, held and
             // up is set in a frame.
             in.SetMouseButton(false);
         },
         {true, false, false, false, false}},
        {"mouse held",
         [](Input& in) { in.SetMouseButton(true); },
         nullptr,
         {false, false, true, false, true}},
        {"mouse released",
         [](Input& in) { in.SetMouseButton(true); },
         [](Input& in) { in.SetMouseButton(false); },
         {false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one controller. The reset and the idle frame after it end the previous
        // case's press, and the size is set again so that no case depends on what a reset keeps.
        Input::State().Reset();
        Input::State().SetScreenSize(500, 800);
        Frame();
        Frame(c.before);
        Frame(c.now);
        ExpectFlags(*controller, c.expected);
    }
}

TEST_F(InputControllerTest, ReportsNothingBeforeItHasAnEventSystem) {
    // Both controllers see the same press in the same frame. The first proves that the input
    // arrived, so the silence of the second comes from its missing event system.
    auto* fresh = scene->CreateObject("Fresh")->AddComponent<InputController>();
    Frame([](Input& in) { in.SetMouseButton(true); });
    EXPECT_TRUE(controller->GetPointerDown());
    EXPECT_FALSE(fresh->GetPointerDown());
}

// Nothing is over the user interface yet, so a blocker can never be under the pointer: while one is set,
// input is blocked.
TEST_F(InputControllerTest, BlockersFreezeTheFlagsAndSwitchTheEventSystemOff) {
    Frame([](Input& in) { in.SetMouseButton(true); });
    // The second frame turns the press into a hold, which is the state the blocker then has to
    // freeze.
    Frame();
    ASSERT_TRUE(controller->GetPointerHeld());

    auto* blocker = scene->CreateObject("Blocker")->AddComponent<Engine::RectTransform>();
    controller->SetBlocker(blocker);
    // A long move that would be a swipe, then the release: both unseen.
    Frame([](Input& in) { in.SetMousePosition({200.f, 0.f}); });
    Frame([](Input& in) { in.SetMouseButton(false); });
    EXPECT_FALSE(eventSystem->enabled());
    // Still the flags from before the blocker: held, although the button has been let go.
    ExpectFlags(*controller, {false, false, true, false, true});
    EXPECT_FALSE(controller->GetSwipe());

    controller->RemoveAllBlockers();
    // The unblocking shows after the next frame. The release went by while input was blocked, so
    // the hold ends without an up ever being reported.
    Frame();
    EXPECT_TRUE(eventSystem->enabled());
    ExpectFlags(*controller, {false, false, false, false, false});
}

TEST_F(InputControllerTest, ASwipeNeedsOneFrameMovementOverTheThresholdAndComesOncePerPress) {
    struct Case {
        const char* name;
        bool touch;
        // Speed decides, not distance: 40 steps of 10 pixels cover 400 pixels without a swipe,
        // while steps of 10.5 give one. The longest drag, 40 times 12, ends at 480 and stays on
        // the 500 pixel screen.
        float step;  // pixels a frame along x
        int swipes;
    };
    const Case cases[] = {
        {"slow mouse drag", false, 10.f, 0},
        {"slow touch drag", true, 10.f, 0},
        {"fast mouse drag", false, 10.5f, 1},
        {"fast touch drag", true, 12.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second press shows that a swipe can come again after a release. It also starts with
        // a jump back to x = 0, which must not count as a swipe in the slow cases.
        for (int press = 0; press < 2; ++press) {
            float x = 0.f;
            int swipes = 0;
            // Captures `x` by reference, so each call gives the current place.
            auto at = [&] { return Vector2{x, 100.f}; };
            Frame([&](Input& in) {
                in.SetMousePosition(at());
                if (c.touch)
                    in.SetTouch(0, TouchPhase::Began, at());
                else
                    in.SetMouseButton(true);
            });
            for (int i = 0; i < 40; ++i) {
                x += c.step;
                Frame([&](Input& in) {
                    if (c.touch)
                        in.SetTouch(0, TouchPhase::Moved, at());
                    else
                        in.SetMousePosition(at());
                });
                // Every step of a fast drag is over the threshold, so this counts the frames with
                // a swipe to prove that only one reports it.
                if (controller->GetSwipe()) {
                    ++swipes;
                    EXPECT_TRUE(controller->GetSwipeOnScene());
                    EXPECT_FALSE(controller->GetSwipeOnUI());
                }
            }
            EXPECT_EQ(swipes, c.swipes) << "press " << press;
            // Read while the pointer is still down: unlike the one-frame swipe flag, this one
            // stays set after the swipe.
            EXPECT_EQ(controller->IsSwipePerformed(), c.swipes > 0);
            Frame([&](Input& in) {
                if (c.touch)
                    in.SetTouch(0, TouchPhase::Ended, at());
                else
                    in.SetMouseButton(false);
            });
            Frame();
        }
    }
}

TEST_F(InputControllerTest, NormalizedValuesMeasureBothAxesInScreenWidths) {
    struct Case {
        Vector2 move;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.f, 50.f}, {0.f, 0.1f}},
        {{50.f, 0.f}, {0.1f, 0.f}},
        {{-25.f, -40.f}, {-0.05f, -0.08f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move.x);
        Frame([](Input& in) { in.SetTouch(0, TouchPhase::Began, {250.f, 200.f}); });
        EXPECT_FLOAT_EQ(controller->PointerNormalizedPosition().x, 0.5f);
        // The position divides each axis by its own side: 250 / 500 = 0.5 and 200 / 800 = 0.25.
        EXPECT_FLOAT_EQ(controller->PointerNormalizedPosition().y, 0.25f);
        Frame([&](Input& in) { in.SetTouch(0, TouchPhase::Moved, Vector2{250.f, 200.f} + c.move); });
        // The movement since the last frame divides both axes by the width: 50 pixels up give 50 /
        // 500 = 0.1, and -40 gives -0.08. Equal drags thus give equal values in either direction.
        EXPECT_NEAR(controller->PointerNoralizedDeltaPosition().x, c.expected.x, 1e-6f);
        EXPECT_NEAR(controller->PointerNoralizedDeltaPosition().y, c.expected.y, 1e-6f);
        Frame([&](Input& in) { in.SetTouch(0, TouchPhase::Ended, Vector2{250.f, 200.f} + c.move); });
    }
}

// The stick at depth 10 in front of a camera at the origin: one unit sideways there is a fixed number of
// pixels on screen.
TEST_F(InputControllerTest, JoystickAxisGrowsToTheRadiusAndItsOriginFollowsUnlessFixed) {
    Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    auto* agent = cameraObject->AddComponent<CameraAgent>();
    CameraManager cameras;
    cameras.SetCamera(agent);
    // Turns world units at depth 10 into pixels, so the expected axis values do not depend on the
    // camera's field of view.
    auto screenAt = [&](float unitsRight) {
        Engine::Vector3 p = camera->WorldToScreenPoint({unitsRight, 0.f, 10.f});
        return Vector2{p.x, p.y};
    };

    struct Case {
        bool fixedInitialPosition;
        float axisAfterComingBack;
    };
    for (const Case& c : {Case{false, 0.5f}, Case{true, 1.f}}) {
        SCOPED_TRACE(c.fixedInitialPosition);
        auto* stick = scene->CreateObject("Stick")->AddComponent<InputJoyStick>();
        stick->radius = 2.f;
        // Must match the depth used in `screenAt`, or a unit there would not be a unit for the
        // stick.
        stick->camZ = 10.f;
        stick->fixedInitialPosition = c.fixedInitialPosition;
        stick->Construct(controller, &cameras);

        Frame([&](Input& in) {
            // The position goes in before the button so that the press, and with it the stick's
            // origin, lands at 0.
            in.SetMousePosition(screenAt(0.f));
            in.SetMouseButton(true);
        });
        Frame([&](Input& in) { in.SetMousePosition(screenAt(1.f)); });
        // One unit from the origin with a radius of 2 gives 1 / 2 = 0.5.
        EXPECT_NEAR(stick->GetAxis().x, 0.5f, 1e-3f);
        EXPECT_NEAR(stick->GetAxis().y, 0.f, 1e-3f);
        Frame([&](Input& in) { in.SetMousePosition(screenAt(4.f)); });
        EXPECT_NEAR(stick->GetAxis().x, 1.f, 1e-3f);
        Frame([&](Input& in) { in.SetMousePosition(screenAt(3.f)); });
        // At 4 the axis is capped at 1, and a free origin is pulled along to 4 - 2 = 2. Back at 3
        // it reads (3 - 2) / 2 = 0.5. A fixed origin stays at 0, where 3 / 2 is still capped at 1.
        EXPECT_NEAR(stick->GetAxis().x, c.axisAfterComingBack, 1e-3f);
        Frame([&](Input& in) { in.SetMouseButton(false); });
        EXPECT_EQ(stick->GetAxis(), Vector2{});
        // Removed at once, so the next case has a single stick and none is left holding the
        // address of the local `cameras`.
        Engine::DestroyImmediate(stick->gameObject());
    }
}

}  // namespace
