/*
 * Runs the game's button through real input frames and checks its click count, its visual hooks,
 * its scale and its tint. The fixture builds a button with an image and a label, sets the pointer
 * state, then runs a frame, so the event system delivers presses, drags and releases as it would
 * in play. A probe subclass writes down the visual hooks and still runs the base behaviour, so
 * colours and scales are the button's real ones. Since the visuals are tweens, the tests let
 * frames pass before they compare settled values.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/ui/UiFixture.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::HyperCasualButton;

namespace {

// The pointer position that lands on a button made with the default position under the canvas.
const Vector2 kCentre{540.f, 960.f};
const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
const Color kRed{1.f, 0.f, 0.f, 1.f};

// Records which visual hook ran last.
class ProbeButton : public HyperCasualButton {
    ENGINE_COMPONENT(ProbeButton)
    std::vector<std::string> hooks;

protected:
    void Down() override {
        Record("Down", [this] { HyperCasualButton::Down(); });
    }
    void Up() override {
        Record("Up", [this] { HyperCasualButton::Up(); });
    }
    void FailedUp() override {
        Record("FailedUp", [this] { HyperCasualButton::FailedUp(); });
    }
    void FailedInactiveUp() override {
        Record("FailedInactiveUp", [this] { HyperCasualButton::FailedInactiveUp(); });
    }

private:
    // The name is stored before the base hook runs, and the base is still called: without it the
    // scale and colour checks would have nothing to look at.
    void Record(const char* name, const std::function<void()>& base) {
        hooks.push_back(name);
        base();
    }
};

class UiButtonTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because it provides the scene that the event system is
        // created in.
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    // A 200x200 button with an image and a label, under `parent`.
    ProbeButton* MakeButton(GameObject* parent, Vector2 position = {}) {
        // The rect is 200 units wide and high, so a pointer stays on the button up to 100 units
        // from its middle. The gesture cases count on that.
        RectTransform* rect = Add(parent, "Button", {200.f, 200.f}, position);
        // Wired before it wakes, as a template's copy would be.
        rect->gameObject()->SetActive(false);
        image = rect->gameObject()->AddComponent<Image>();
        image->color = kWhite;
        RectTransform* labelRect = Add(rect->gameObject(), "Label", {200.f, 50.f});
        label = labelRect->gameObject()->AddComponent<Text>();
        // The label takes no raycasts, so a pointer over the text still finds the button's own
        // image.
        label->raycastTarget = false;
        label->color = kWhite;
        auto* button = rect->gameObject()->AddComponent<ProbeButton>();
        button->baseRect = rect;
        button->images = {image};
        button->texts = {label};
        // Clicks are counted in the fixture, not in the button, so a second button made in the
        // same test would add to the same count.
        button->OnClickUp().Subscribe([this] { ++clicks; });
        rect->gameObject()->SetActive(true);
        return button;
    }
    // One call is one frame of input. The state is set before the frame runs, so a press and its
    // release need two calls, the first held and the second not.
    void Mouse(Vector2 at, bool held) {
        Input::State().BeginFrame();
        Input::State().SetMousePosition(at);
        Input::State().SetMouseButton(held);
        Frame();
    }
    // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.25 gives 15 and
    // 1/60 gives exactly 1. The mouse position and button are left as the last call set them, so a
    // held press stays held.
    void Idle(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Input::State().BeginFrame();
            Frame();
        }
    }
    // Reads x alone, standing for the whole scale.
    float Scale(const ProbeButton* b) const { return b->transform()->localScale().x; }

    // These point at the parts of the button made last.
    Image* image = nullptr;
    Text* label = nullptr;
    int clicks = 0;
};

// Alpha is not compared, so a wrong opacity would pass here.
void ExpectColor(const Color& c, const Color& expected) {
    EXPECT_NEAR(c.r, expected.r, 1e-3f);
    EXPECT_NEAR(c.g, expected.g, 1e-3f);
    EXPECT_NEAR(c.b, expected.b, 1e-3f);
}

// One gesture and its expected end. The press runs through heldAt, then one frame releases at
// releaseAt.
struct GestureCase {
    const char* name;
    bool dragCheck;
    std::vector<Vector2> heldAt;  // pointer positions while held, one per frame, the first is the press
    Vector2 releaseAt;
    // Runs once, after the frame of the press and before the next held frame; null when the case
    // changes nothing midway.
    std::function<void(ProbeButton&)> duringPress;
    const char* lastHook;
    int clicks;
    // The colour of both image and label once the release animation is over.
    Color settledColor;
};

// ctest shows the case by its name.
void PrintTo(const GestureCase& c, std::ostream* out) {
    *out << c.name;
}

class UiButtonGestureTest : public UiButtonTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(UiButtonGestureTest, EndsInTheRightHook) {
    const GestureCase& c = GetParam();
    ProbeButton* button = MakeButton(canvas->gameObject());
    button->dragCheck = c.dragCheck;
    Idle(0.1f);
    // Each position takes a frame, so a case with two equal positions simply holds still for a
    // second frame.
    for (std::size_t i = 0; i < c.heldAt.size(); ++i) {
        Mouse(c.heldAt[i], true);
        if (i == 0 && c.duringPress) c.duringPress(*button);
    }
    Mouse(c.releaseAt, false);
    // An assertion, since back() on an empty list is undefined and the test must stop here
    // instead.
    ASSERT_FALSE(button->hooks.empty());
    EXPECT_EQ(button->hooks.back(), c.lastHook);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(button->IsClicked(), c.clicks > 0);
    // Half a second lets the release animation finish, so the checks below see resting values and
    // not a frame of the way there.
    Idle(0.5f);
    EXPECT_NEAR(Scale(button), 1.f, 1e-3f);
    ExpectColor(image->color, c.settledColor);
    ExpectColor(label->color, c.settledColor);
}

// 400 units to the right of the centre, well past the button's half-width of 100.
const Vector2 kOff = kCentre + Vector2{400.f, 0.f};

// The slide turns dragCheck off, so only leaving the button can spoil the click. The drag does the
// opposite: 40 units up is still inside the half-height of 100, so only the drag check can spoil
// it. The last case goes inactive while held and therefore settles on grey, not white.
INSTANTIATE_TEST_SUITE_P(
    Gestures, UiButtonGestureTest,
    ::testing::Values(
        GestureCase{"Tap", true, {kCentre}, kCentre, nullptr, "Up", 1, kWhite},
        GestureCase{
            "SlideOffAndBack", false, {kCentre, kOff, kCentre}, kCentre, nullptr, "FailedUp", 0, kWhite},
        GestureCase{"DragOnTheButton",
                    true,
                    {kCentre, kCentre + Vector2{0.f, 40.f}},
                    kCentre + Vector2{0.f, 40.f},
                    nullptr,
                    "FailedUp",
                    0,
                    kWhite},
        GestureCase{"MadeInactiveDuringPress",
                    true,
                    {kCentre, kCentre},
                    kCentre,
                    [](ProbeButton& b) { b.isInteractive = false; },
                    "FailedInactiveUp",
                    0,
                    kGrey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiButtonTest, APressWhileInactiveNeverClicksEvenIfRevivedBeforeRelease) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    // A normal click first, to show that the button works; the count of 1 must then stay as it is.
    Mouse(kCentre, true);
    Mouse(kCentre, false);
    ASSERT_EQ(clicks, 1);
    button->isInteractive = false;
    Idle(0.1f);
    // The press arrives while the button is inactive, and the release when it is active again. A
    // click needs both ends, so the result is a failed release, not an inactive one.
    Mouse(kCentre, true);
    button->isInteractive = true;
    Mouse(kCentre, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->hooks.back(), "FailedUp");
}

TEST_F(UiButtonTest, PressShrinksAndTintsThenAClickPopsBack) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    int downs = 0;
    button->OnClickDown().Subscribe([&] { ++downs; });
    Mouse(kCentre, true);
    EXPECT_EQ(downs, 1);
    Idle(0.25f);
    EXPECT_NEAR(Scale(button), 0.8f, 1e-3f);
    ExpectColor(image->color, kRed);
    Mouse(kCentre, false);
    float peak = 0.f;
    // Samples the scale frame by frame, because the overshoot is gone again by the time it
    // settles. The highest sample may miss the true peak of 1.2 slightly, hence the wider
    // tolerance.
    for (int i = 0; i < 20; ++i) {
        Idle(1.f / 60.f);
        peak = std::max(peak, Scale(button));
    }
    EXPECT_NEAR(peak, 1.2f, 0.02f);
    EXPECT_NEAR(Scale(button), 1.f, 1e-3f);
    ExpectColor(image->color, kWhite);
}

TEST_F(UiButtonTest, InteractivityChangesReachTheVisualsOnTheNextFrame) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    button->Deactivate();
    Idle(0.3f);
    ExpectColor(image->color, kGrey);
    EXPECT_FALSE(button->isInteractive);
    // Written straight to the field, without a method call, so the button itself has to notice the
    // change and tint back.
    button->isInteractive = true;
    Idle(0.3f);
    ExpectColor(label->color, kWhite);
    Mouse(kCentre, true);
    Mouse(kCentre, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, WithoutABaseRectItStillTintsAndClicks) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    button->baseRect = nullptr;
    Mouse(kCentre, true);
    Idle(0.25f);
    EXPECT_FLOAT_EQ(Scale(button), 1.f);
    ExpectColor(image->color, kRed);
    Mouse(kCentre, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, IconShakesPeriodicallyAndStopsBackToNoRotation) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    RectTransform* icon = Add(button->gameObject(), "Icon", {50.f, 50.f});
    button->shakeIcon = true;
    button->iconRect = icon;
    button->PlayIconShake();
    // 54 frames in, the icon is still upright: the shake comes after a pause.
    Idle(0.9f);
    EXPECT_NEAR(icon->transform()->localEulerAngles().z, 0.f, 1e-3f);
    float most = 0.f;
    for (int i = 0; i < 30; ++i) {
        Idle(1.f / 60.f);
        float z = icon->transform()->localEulerAngles().z;
        // Euler angles come back between 0 and 360, so a tilt of -10 reads as 350 and is brought
        // back to -10 before its size is taken.
        if (z > 180.f) z -= 360.f;
        most = std::max(most, std::abs(z));
    }
    EXPECT_GT(most, 3.f);
    EXPECT_LE(most, 10.5f);
    button->StopIconShake();
    Idle(0.3f);
    float z = icon->transform()->localEulerAngles().z;
    EXPECT_NEAR(z > 180.f ? z - 360.f : z, 0.f, 1e-3f);
}

TEST_F(UiButtonTest, IndicatorShowsAndHides) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    RectTransform* marker = Add(button->gameObject(), "Marker", {20.f, 20.f});
    marker->gameObject()->SetActive(false);
    button->indicator = marker;
    button->ShowIndicator();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    button->HideIndicator();
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

// A 400x400 list over a 400x1200 column, a button on its top.
class UiButtonScrollTest : public UiButtonTest {};

TEST_F(UiButtonScrollTest, DraggingOnAButtonScrollsTheListAndIsNoClick) {
    RectTransform* view = Add("View", {400.f, 400.f});
    view->gameObject()->AddComponent<Graphic>();
    view->gameObject()->AddComponent<Mask>();
    RectTransform* content = Add(view->gameObject(), "Content", {400.f, 1200.f});
    // Anchors and pivot at the top left make anchoredPosition.y the distance scrolled: 0 at the
    // top, growing as the column moves up.
    content->anchorMin = content->anchorMax = content->pivot = {0.f, 1.f};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Without this the list could glide on after the release and miss the exact offset checked
    // below.
    scroll->inertia = false;
    // The button sits at the top left of the column, over the view's centre.
    ProbeButton* button = MakeButton(content->gameObject(), {200.f, -200.f});
    // With the anchors in the column's corner, (200, -200) is the middle of the 400x400 view, so a
    // press at the centre hits the button.
    button->GetComponent<RectTransform>()->anchorMin = {0.f, 1.f};
    button->GetComponent<RectTransform>()->anchorMax = {0.f, 1.f};
    button->SetScrollRect(scroll);
    Idle(0.1f);
    Mouse(kCentre, true);
    // The drag begins at this point, 20 units up. The next move goes to 100, so the list travels
    // 100 - 20 = 80.
    Mouse(kCentre + Vector2{0.f, 20.f}, true);
    Mouse(kCentre + Vector2{0.f, 100.f}, true);
    Mouse(kCentre + Vector2{0.f, 100.f}, false);
    // The list follows the pointer from where the drag began.
    EXPECT_NEAR(content->anchoredPosition.y, 80.f, 1e-3f);
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(button->hooks.empty());
    EXPECT_EQ(button->hooks.back(), "FailedUp");
}

}  // namespace

TEST_F(UiButtonTest, AButtonDestroyedDuringItsReleaseAnimationTakesTheAnimationWithIt) {
    ProbeButton* button = MakeButton(canvas->gameObject());
    // Tweens are looked up by the address of the HyperCasualButton part, hence the cast. After the
    // destruction it is compared as a plain value and not followed.
    const void* id = static_cast<const HyperCasualButton*>(button);
    Mouse(kCentre, true);
    Idle(0.25f);
    Mouse(kCentre, false);  // the release pops the scale and tints back in one sequence
    // Makes sure an animation is really running; otherwise the checks after the destruction would
    // pass without proving anything.
    ASSERT_TRUE(Tweens::IsTweening(id));
    DestroyImmediate(button->gameObject());
    Idle(1.f / 60.f);
    // Nothing of it keeps writing into the button, its image or its label (AddressSanitizer sees that).
    EXPECT_FALSE(Tweens::IsTweening(id));
    Idle(0.5f);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0);
}
