/*
 * Checks the game's windows and the smaller UI pieces around them: opening and closing,
 * cross-fading groups, the root that shows windows and reserves the banner's place, the info
 * popup, the dimmer and the layout handler. Objects are built inactive where their fields must be
 * set before they wake, then frames are run and alpha, scale and active state are read. Opening
 * one window makes the open one close, so several tests share a scene between windows. State such
 * as IsOpen changes at the call, while the visuals and the deactivation follow over the animation
 * time.
 */
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "../engine/ui/UiFixture.h"
#include "Services/InputController/IInputController.h"
#include "UI/Dimmer.h"
#include "UI/HorizontalLayoutGroupHandler.h"
#include "UI/HyperCasualButton.h"
#include "UI/InfoPopup.h"
#include "UI/UI.h"
#include "UI/UIWindow.h"
#include "UI/UIWindowGroups.h"
#include "UI/Windows/GameOverWindow.h"
#include "UI/Windows/HUD.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Windows/FakeInputController.h"

using namespace Engine;
using Vorplex::UIWindow;

namespace {

// A window with one button whose clicks it listens to only while open, as the game's windows do.
class WiredWindow : public UIWindow {
    ENGINE_COMPONENT(WiredWindow)
    Weak<Vorplex::HyperCasualButton> button;
    int clicks = 0;
    // Counts wirings, with or without a button, so a test can tell whether a window was wired more
    // often than it was opened.
    int signs = 0;

    void RemapReferences(const CloneMap& map) override {
        // The base remaps its own references, then the button is added. Without this a copied
        // window would go on listening to the button of the window it was copied from.
        UIWindow::RemapReferences(map);
        map.Remap(button);
    }

protected:
    void SignEvents() override {
        ++signs;
        // The token is kept because it is the only handle for taking this subscription away again.
        if (button) token = button->OnClickUp().Subscribe([this] { ++clicks; });
    }
    void RemoveEvents() override {
        // The button is held weakly and may be missing, so it is checked first. The token is
        // cleared either way.
        if (button) button->OnClickUp().Unsubscribe(token);
        token = 0;
    }

private:
    EventToken token = 0;
};

class UiWindowTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up provides the scene used on the next line, so it has to run first.
        UiFixture::SetUp();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    // A full-screen window; with a button at `buttonAt` (canvas units from the centre) if asked.
    template <class Window = WiredWindow>
    Window* MakeWindow(const char* name, bool closeOnStart, float animTime = 0.3f,
                       const Vector2* buttonAt = nullptr) {
        RectTransform* rect = Add(name, {});
        // Anchors from corner to corner stretch the window over its parent, so the empty size
        // passed above means no extra margin.
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 1.f};
        // Inactive while it is put together, so that the window wakes with its canvas group,
        // closeOnStart and animTime already in place.
        rect->gameObject()->SetActive(false);
        rect->gameObject()->AddComponent<CanvasGroup>();
        auto* window = rect->gameObject()->AddComponent<Window>();
        window->closeOnStart = closeOnStart;
        window->animTime = animTime;
        // Only WiredWindow has a button member, so this part is compiled for it alone; for another
        // window type buttonAt is ignored.
        if constexpr (std::is_same_v<Window, WiredWindow>) {
            if (buttonAt) {
                RectTransform* b = Add(rect->gameObject(), "Button", {200.f, 200.f}, *buttonAt);
                b->gameObject()->AddComponent<Image>();
                auto* button = b->gameObject()->AddComponent<Vorplex::HyperCasualButton>();
                button->baseRect = b;
                window->button = button;
            }
        }
        rect->gameObject()->SetActive(true);
        return window;
    }
    // Sets the pointer and then runs one frame, so a change of the button is seen by exactly that
    // frame.
    void Mouse(Vector2 at, bool held) {
        Input::State().BeginFrame();
        Input::State().SetMousePosition(at);
        Input::State().SetMouseButton(held);
        Frame();
    }
    // A press frame and a release frame at one spot, the shortest full click.
    void Tap(Vector2 at) {
        Mouse(at, true);
        Mouse(at, false);
    }
    // Rounds to whole frames at 60 a second, for example 0.33 to 20 and 0.42 to 25. The pointer
    // keeps its last state.
    void Idle(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Input::State().BeginFrame();
            Frame();
        }
    }
    static float Alpha(const UIWindow* w) { return w->canvasGroup->alpha; }
    static float Scale(const UIWindow* w) { return w->transform()->localScale().x; }
    // Reads the object's own flag, not that of its parents; this is the flag a finished close
    // switches off.
    static bool Active(const UIWindow* w) { return w->gameObject()->activeSelf(); }
};

const Vector2 kCentre{540.f, 960.f};

TEST_F(UiWindowTest, OpeningOneWindowClosesTheOpenOneAndKillsItsButtons) {
    const Vector2 at{};
    // The offset is zero, so the menu's button lies under kCentre, where the taps go.
    WiredWindow* menu = MakeWindow("MainMenu", false, 0.3f, &at);
    WiredWindow* settings = MakeWindow("Settings", true);
    Idle(0.1f);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_FALSE(Active(settings));
    Tap(kCentre);
    // Shows that the button is wired while its window is open, so the unchanged count later means
    // something.
    ASSERT_EQ(menu->clicks, 1);

    settings->OpenAnimated();
    EXPECT_TRUE(settings->IsOpen());
    // Closed as a state at once, yet still active and animating: listeners go first, the object
    // only when the fade ends.
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(menu->IsAnimating());
    EXPECT_TRUE(Active(menu));
    Mouse(kCentre, true);
    Idle(0.1f);
    // The button still reacts visually, but nobody hears the click.
    EXPECT_LT(menu->button->transform()->localScale().x, 1.f);
    Mouse(kCentre, false);
    EXPECT_EQ(menu->clicks, 1);
    // With the 8 frames of the press before it, this passes the 0.3 seconds (18 frames) that the
    // close takes.
    Idle(0.3f);
    EXPECT_FALSE(Active(menu));
    EXPECT_TRUE(Active(settings));
    EXPECT_FLOAT_EQ(Alpha(settings), 1.f);
}

TEST_F(UiWindowTest, AtMostOneWindowIsOpenAndClosedOnesIgnoreOpenings) {
    std::vector<WiredWindow*> windows{MakeWindow("A", false), MakeWindow("B", true), MakeWindow("C", true)};
    Idle(0.1f);
    // B, C, A, then C again: this covers windows that were never open as well as one that is
    // reopened after a close.
    for (WiredWindow* opening : {windows[1], windows[2], windows[0], windows[2]}) {
        opening->OpenAnimated();
        // 0.4 seconds is longer than the 0.3 of the animation, so the window that was closed is
        // inactive by now.
        Idle(0.4f);
        for (WiredWindow* w : windows) {
            EXPECT_EQ(w->IsOpen(), w == opening);
            EXPECT_EQ(Active(w), w == opening);
        }
    }
    // Each opening wires its window once; the closed ones were not rewired.
    EXPECT_EQ(windows[2]->signs, 2);
}

TEST_F(UiWindowTest, AnInterruptedCloseAnimatesBackFromWhereItWas) {
    // A full second of animation leaves room to interrupt it midway.
    WiredWindow* w = MakeWindow("W", false, 1.f);
    Idle(0.1f);
    w->CloseAnimated();
    Idle(0.2f);
    const float alphaThen = Alpha(w);
    const float scaleThen = Scale(w);
    ASSERT_GT(alphaThen, 0.f);
    ASSERT_LT(alphaThen, 1.f);
    w->OpenAnimated();
    // Checked before another frame runs: the opening has to carry on from the present values. A
    // restart from the closed state would drop below them and show as a jump.
    EXPECT_GE(Alpha(w), alphaThen);
    EXPECT_GE(Scale(w), scaleThen);
    // Longer than the whole animation time, so the end values hold however the remaining way is
    // timed.
    Idle(1.1f);
    EXPECT_TRUE(Active(w));
    EXPECT_TRUE(w->IsOpen());
    EXPECT_FLOAT_EQ(Alpha(w), 1.f);
    EXPECT_FLOAT_EQ(Scale(w), 1.f);
}

// One look at a window some time after its animation began. Equal alpha bounds mean the end value
// is reached, and then the scale is checked too.
struct TimingCase {
    const char* name;
    bool opening;
    float after;  // seconds
    float alphaMin, alphaMax;
    bool active;
    bool animating;
};

// ctest shows the case by its name.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class UiWindowTimingTest : public UiWindowTest, public ::testing::WithParamInterface<TimingCase> {};

// OutBack first reaches 1 at about 37 % of the duration; clamped, the window holds its end values after.
TEST_P(UiWindowTimingTest, ReachesItsEndValuesEarlyAndHoldsThem) {
    const TimingCase& c = GetParam();
    // The animation lasts 1 second, so a case's time in seconds is also the share of the animation
    // that has passed.
    WiredWindow* w = MakeWindow("W", c.opening, 1.f);  // opening starts closed, closing starts open
    Idle(0.1f);
    Time::SetTimeScale(0.f);  // window timing ignores the game's time scale
    if (c.opening)
        w->OpenAnimated();
    else
        w->CloseAnimated();
    Idle(c.after);
    // The time scale is shared by the whole process, so it is put back before the checks and does
    // not reach the next test.
    Time::SetTimeScale(1.f);
    EXPECT_GE(Alpha(w), c.alphaMin);
    EXPECT_LE(Alpha(w), c.alphaMax);
    EXPECT_EQ(Active(w), c.active);
    EXPECT_EQ(w->IsAnimating(), c.animating);
    // Only cases at an end value have a known scale; in between, the alpha bounds are the whole
    // check.
    if (c.alphaMin == c.alphaMax) {
        EXPECT_FLOAT_EQ(Scale(w), c.opening ? 1.f : UIWindow::kClosedScale);
    }
}

// With the usual overshoot the ease is about 0.57 at 0.15 and 0.96 after the 20 frames of 0.33,
// then goes above 1 from 0.37 on. So at 0.42 the alpha already stands at its end, while the window
// still counts as animating and a closing one is still active. Only after the full second, at
// 1.05, does the animation end and the closed window go inactive.
INSTANTIATE_TEST_SUITE_P(Steps, UiWindowTimingTest,
                         ::testing::Values(TimingCase{"OpenEarly", true, 0.15f, 0.3f, 0.99f, true, true},
                                           TimingCase{"OpenJustBefore", true, 0.33f, 0.9f, 0.9999f, true,
                                                      true},
                                           TimingCase{"OpenPast37", true, 0.42f, 1.f, 1.f, true, true},
                                           TimingCase{"OpenDone", true, 1.05f, 1.f, 1.f, true, false},
                                           TimingCase{"ClosePast37", false, 0.42f, 0.f, 0.f, true, true},
                                           TimingCase{"CloseDone", false, 1.05f, 0.f, 0.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiWindowTest, CloseNowAndOpenNowJumpAndRewire) {
    WiredWindow* w = MakeWindow("W", true);
    Idle(0.1f);
    // Closing on start leaves the same state as a finished close: inactive, alpha 0 and the closed
    // scale.
    EXPECT_FALSE(Active(w));
    EXPECT_FLOAT_EQ(Alpha(w), 0.f);
    EXPECT_FLOAT_EQ(Scale(w), UIWindow::kClosedScale);
    // No frame runs between the call and the checks, so the values must be set by the call itself.
    w->OpenNow();
    EXPECT_TRUE(Active(w));
    EXPECT_FLOAT_EQ(Alpha(w), 1.f);
    EXPECT_FLOAT_EQ(Scale(w), 1.f);
    // The start-up close did no wiring, so this one comes from OpenNow.
    EXPECT_EQ(w->signs, 1);
}

// A copied template starts a frame after it is made; a window opened in between stays open, and one
// closed in between is not reopened by its start-up rule.
TEST_F(UiWindowTest, AWindowOpenedOrClosedBeforeItsFirstFrameKeepsThat) {
    // The start-up flags are the reverse of what is called below: the window that would start
    // closed is opened, and the one that would start open is closed. If the first frame applied
    // the flags again, both results would flip.
    WiredWindow* opened = MakeWindow("Opened", true);
    WiredWindow* closed = MakeWindow("Closed", false);
    opened->OpenAnimated();
    closed->CloseNow();
    Idle(0.5f);
    EXPECT_TRUE(Active(opened));
    EXPECT_TRUE(opened->IsOpen());
    EXPECT_FLOAT_EQ(Alpha(opened), 1.f);
    EXPECT_FALSE(Active(closed));
    EXPECT_FALSE(closed->IsOpen());
}

TEST_F(UiWindowTest, ZeroAnimTimeLandsAtOnce) {
    WiredWindow* w = MakeWindow("W", false, 0.f);
    Idle(0.1f);
    w->CloseAnimated();
    // Three frames are plenty for an animation without length; the alpha must be the exact end
    // value and the object inactive.
    Idle(0.05f);
    EXPECT_FLOAT_EQ(Alpha(w), 0.f);
    EXPECT_FALSE(Active(w));
}

class UiWindowGroupsTest : public UiWindowTest {
protected:
    void SetUp() override {
        // The windows' set-up runs first and brings the scene and the event system.
        UiWindowTest::SetUp();
        RectTransform* rect = Add("Result", {400.f, 400.f});
        rect->gameObject()->SetActive(false);
        window = rect->gameObject()->AddComponent<Vorplex::UIWindowGroups>();
        for (int i = 0; i < 4; ++i) {
            GameObject* child = Add(rect->gameObject(), ("G" + std::to_string(i)).c_str(), {})->gameObject();
            groups.push_back(child->AddComponent<CanvasGroup>());
            // The order of this list gives the indices passed to ShowGroup, and the test keeps the
            // same order in its own list.
            window->groups.push_back(groups.back());
        }
        rect->gameObject()->SetActive(true);
        // Groups 0 and 2 showing; 3 hidden with a leftover alpha.
        groups[1]->gameObject()->SetActive(false);
        groups[3]->gameObject()->SetActive(false);
        // An alpha that is neither 0 nor 1 shows whether a later call touched this hidden group.
        groups[3]->alpha = 0.7f;
        Idle(0.1f);
    }
    Vorplex::UIWindowGroups* window = nullptr;
    std::vector<CanvasGroup*> groups;
};

TEST_F(UiWindowGroupsTest, ShowGroupCrossFades) {
    window->ShowGroup(1, 0.5f);
    // The new group is switched on straight away but starts at alpha 0, so it does not flash up
    // before its fade.
    EXPECT_TRUE(groups[1]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(groups[1]->alpha, 0.f);
    Idle(0.25f);
    EXPECT_GT(groups[1]->alpha, 0.f);
    EXPECT_LT(groups[1]->alpha, 1.f);
    EXPECT_GT(groups[0]->alpha, 0.f);
    // A group that fades out has to stay active until its alpha reaches 0, or it would vanish at
    // once.
    EXPECT_TRUE(groups[2]->gameObject()->activeSelf());
    // 0.25 and 0.3 together pass the 0.5 seconds of the fade.
    Idle(0.3f);
    EXPECT_FLOAT_EQ(groups[1]->alpha, 1.f);
    for (int i : {0, 2}) {
        EXPECT_FLOAT_EQ(groups[i]->alpha, 0.f);
        EXPECT_FALSE(groups[i]->gameObject()->activeSelf());
    }
    // Group 3 was hidden from the start, so the cross-fade leaves it alone and its leftover alpha
    // stays.
    EXPECT_FLOAT_EQ(groups[3]->alpha, 0.7f);
    EXPECT_FALSE(groups[3]->gameObject()->activeSelf());
}

TEST_F(UiWindowGroupsTest, ShowGroupAtOnceStopsACrossFade) {
    window->ShowGroup(1, 0.5f);
    Idle(0.1f);
    // Without a duration the switch is immediate, and it has to stop the fade that is bringing in
    // group 1.
    window->ShowGroup(2);
    // The stopped fade had 0.4 seconds left. Waiting 0.6 would let a surviving one write its
    // values and fail the checks.
    Idle(0.6f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(groups[i]->gameObject()->activeSelf(), i == 2) << i;
        // Unlike the cross-fade, the immediate switch also sets the hidden group 3 to 0, although
        // it had 0.7.
        EXPECT_FLOAT_EQ(groups[i]->alpha, i == 2 ? 1.f : 0.f) << i;
    }
}

TEST_F(UiWindowTest, RootShowsWindowsAndReservesTheBannerPlace) {
    auto* menu = MakeWindow<Vorplex::GameOverWindow>("GameOverWindow", false);
    Vorplex::HUD* hud = MakeWindow<Vorplex::HUD>("HUD", true);
    RectTransform* content = Add("Content", {});
    content->anchorMin = {0.f, 0.f};
    content->anchorMax = {1.f, 1.f};
    // A top margin of 30 that the root is expected to clear, so the 0 checked below is not just
    // the starting value.
    content->SetOffsetMax({0.f, -30.f});
    RectTransform* banner = Add("Banner", {1080.f, 150.f});
    GameObject* rootObject = canvas->gameObject()->CreateChild("Root");
    // The root has to find its content, banner and windows when it wakes, so it stays inactive
    // until they are set.
    rootObject->SetActive(false);
    auto* root = rootObject->AddComponent<Vorplex::UI>();
    root->SetContent(content);
    root->banner = banner;
    root->bannerOffset = 150.f;
    root->showBannerOnStart = true;
    root->graphicRaycaster = canvas->gameObject()->AddComponent<CanvasGroup>();
    root->SetGameOverWindow(menu);
    root->SetHUD(hud);
    rootObject->SetActive(true);
    Idle(0.1f);
    EXPECT_EQ(root->CanvasRectTransform(), canvasRect);
    // The banner offset of 150 is kept free at the bottom by raising the content's lower edge; the
    // upper edge goes to the very top.
    EXPECT_FLOAT_EQ(content->offsetMin().y, 150.f);
    EXPECT_FLOAT_EQ(content->offsetMax().y, 0.f);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // Gives the place back: the lower edge returns to 0 and the banner is switched off.
    root->HideBannerPlace();
    EXPECT_FLOAT_EQ(content->offsetMin().y, 0.f);
    EXPECT_FALSE(banner->gameObject()->activeSelf());

    // The game over window started open, so showing the HUD must also close it; 0.4 seconds covers
    // the 0.3 of the animation.
    root->ShowHUD();
    Idle(0.4f);
    EXPECT_TRUE(hud->IsOpen());
    EXPECT_FALSE(Active(menu));
    root->ShowSettingsWindow();  // none set: nothing happens
    EXPECT_TRUE(hud->IsOpen());

    // Blocking works through the canvas group on the canvas itself, so it reaches everything below
    // it without changing single buttons.
    root->MakeNonInteractive();
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(canvas->gameObject()));
    root->MakeInteractive();
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(canvas->gameObject()));
}

TEST_F(UiWindowTest, ACopiedTemplateIsWiredToItsOwnWindowsAndButtons) {
    auto templ = GameObject::Create("UITemplate");
    templ->AddComponent<RectTransform>();
    auto* root = templ->AddComponent<Vorplex::UI>();
    GameObject* menuObject = templ->CreateChild("GameOverWindow");
    menuObject->AddComponent<RectTransform>();
    auto* menu = menuObject->AddComponent<Vorplex::GameOverWindow>();
    GameObject* buttonObject = menuObject->CreateChild("Button");
    auto* buttonRect = buttonObject->AddComponent<RectTransform>();
    buttonRect->sizeDelta = {200.f, 200.f};
    auto* image = buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Vorplex::HyperCasualButton>();
    button->baseRect = buttonRect;
    button->images = {image};
    menu->multiRewardButton = button;
    GameObject* hudObject = templ->CreateChild("HUD");
    hudObject->AddComponent<RectTransform>();
    auto* hud = hudObject->AddComponent<Vorplex::HUD>();
    // Keeps the HUD from opening at the start, which leaves the game over window open for the tap.
    hud->closeOnStart = true;
    root->SetGameOverWindow(menu);
    root->SetHUD(hud);

    // The copy goes under the canvas, where it can run and be tapped. Its references must now lead
    // to its own children, not to those of the template.
    GameObject* copy = Instantiate(*templ, canvas->transform());
    auto* copied = copy->GetComponent<Vorplex::UI>();
    auto* copiedMenu = copy->Find("GameOverWindow")->GetComponent<Vorplex::GameOverWindow>();
    Idle(0.1f);
    ASSERT_EQ(copied->GameOverWindow(), copiedMenu);
    EXPECT_EQ(copied->HUD(), copy->Find("HUD")->GetComponent<Vorplex::HUD>());
    EXPECT_EQ(copiedMenu->multiRewardButton.Get(),
              copy->Find("GameOverWindow/Button")->GetComponent<Vorplex::HyperCasualButton>());
    // The copy's claim button claims for the copy, whose button goes dead; the template's stays live.
    ASSERT_TRUE(copiedMenu->multiRewardButton->isInteractive);
    Tap(kCentre);
    EXPECT_FALSE(copiedMenu->multiRewardButton->isInteractive);
    EXPECT_TRUE(menu->multiRewardButton->isInteractive);
    copied->ShowHUD();
    EXPECT_FALSE(copiedMenu->IsOpen());
}

TEST_F(UiWindowTest, ADestroyedWindowNoLongerHearsOpenings) {
    WiredWindow* a = MakeWindow("A", false);
    WiredWindow* b = MakeWindow("B", true);
    Idle(0.1f);
    // The destroyed window had been listening for openings. If that subscription outlived it, the
    // next opening would call into a freed object.
    DestroyImmediate(a->gameObject());
    b->OpenAnimated();
    Idle(0.4f);
    EXPECT_TRUE(b->IsOpen());
}

class InfoPopupTest : public UiWindowTest {};

TEST_F(InfoPopupTest, ShowsTheReasonAndAnyPressShrinksItAway) {
    WindowsTesting::FakeInputController input;
    RectTransform* rect = Add("Popup", {300.f, 100.f});
    auto* text = Add(rect->gameObject(), "Text", {300.f, 100.f})->gameObject()->AddComponent<Text>();
    auto* popup = rect->gameObject()->AddComponent<Vorplex::InfoPopup>();
    popup->text = text;
    popup->Construct(&input);
    // After its start the popup is active but has scale 0, so it is unseen and still gets its
    // frames.
    Idle(0.1f);
    EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 0.f);
    EXPECT_TRUE(rect->gameObject()->activeSelf());

    popup->Show("No <b>body</b> found.");
    // The text keeps its markup tags for the renderer, while PlainText gives the same words
    // without them.
    EXPECT_EQ(text->text, "No <b>body</b> found.");
    EXPECT_EQ(text->PlainText(), "No body found.");
    Idle(0.35f);
    EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 1.f);

    // The press is down for one frame only, which is enough to start the shrinking.
    input.downOnScene = true;
    Idle(1.f / 60.f);
    input.downOnScene = false;
    Idle(0.15f);
    // After 9 more frames it is still on its way, so the popup shrinks over time and stays active
    // until it is gone.
    EXPECT_GT(rect->transform()->localScale().x, 0.f);
    EXPECT_TRUE(rect->gameObject()->activeSelf());
    Idle(0.2f);
    EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 0.f);
    // A popup that was dismissed ends inactive, unlike the one that had just started, which was
    // only scaled to 0.
    EXPECT_FALSE(rect->gameObject()->activeSelf());
}

class DimmerTest : public UiWindowTest {};

TEST_F(DimmerTest, FadesToItsAuthoredAlphaAndAway) {
    RectTransform* rect = Add("Dimmer", {});
    auto* bg = rect->gameObject()->AddComponent<Image>();
    // The alpha set here is the darkness that Show must return to. The dimmer has to remember it,
    // since hiding changes the colour.
    bg->color = {0.f, 0.f, 0.f, 0.6f};
    auto* dimmer = rect->gameObject()->AddComponent<Vorplex::Dimmer>();
    dimmer->bg = bg;
    Idle(0.1f);
    EXPECT_FALSE(rect->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dimmer->initialDimmerAlpha, 0.6f);

    dimmer->Show();
    EXPECT_TRUE(rect->gameObject()->activeSelf());
    // Active as soon as it is asked for, but shown only once the fade is complete.
    EXPECT_FALSE(dimmer->IsShown());
    Idle(0.25f);
    EXPECT_FLOAT_EQ(bg->color.a, 0.6f);
    EXPECT_TRUE(dimmer->IsShown());
    EXPECT_TRUE(rect->gameObject()->activeSelf());  // its own start did not hide it again

    dimmer->Hide();
    // When the fade out is done the object is switched off too, so an unseen image does not stay
    // over the screen.
    Idle(0.25f);
    EXPECT_FALSE(dimmer->IsShown());
    EXPECT_FALSE(rect->gameObject()->activeSelf());
}

TEST_F(UiWindowTest, LayoutHandlerReportsEachPass) {
    RectTransform* row = Add("Row", {600.f, 100.f});
    auto* group = row->gameObject()->AddComponent<Vorplex::HorizontalLayoutGroupHandler>();
    Add(row->gameObject(), "A", {100.f, 100.f});
    int ready = 0;
    // Subscribed before the first frame, so the first layout pass is counted as well.
    group->OnReady.Subscribe([&] { ++ready; });
    // Three frames give three reports: one pass a frame, even though nothing in the row changes.
    Idle(3.f / 60.f);
    EXPECT_EQ(ready, 3);
}

}  // namespace

TEST_F(UiWindowGroupsTest, AWindowDestroyedDuringACrossFadeTakesItsFadesWithIt) {
    window->ShowGroup(1, 0.5f);
    Idle(0.1f);
    // The fades are identified by the address of the UIWindow part, so the pointer is cast to it.
    // It is taken before the destruction and afterwards only compared.
    const void* id = static_cast<const UIWindow*>(window);
    // 0.1 seconds into a fade of 0.5, so there is something to stop; without this the later checks
    // could pass idly.
    ASSERT_TRUE(Tweens::IsTweening(id));
    DestroyImmediate(window->gameObject());
    // At once: no fade of the window's groups runs on past it (AddressSanitizer sees any write).
    EXPECT_FALSE(Tweens::IsTweening(id));
    Idle(0.6f);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0);
}

TEST_F(UiWindowTest, ADestroyedWindowKillsTheTweensIdentifiedWithIt) {
    WiredWindow* w = MakeWindow("W", false);
    Idle(0.1f);
    float held = 0.f;
    // Not linked: the window's own id is what ties it to the window.
    Tweens::To<float>([&] { return held; }, [&](const float& v) { held = v; }, 1.f, 1.f)
        .SetId(static_cast<const UIWindow*>(w));
    DestroyImmediate(w->gameObject());
    // No frame runs in between, so the tween has to be removed by the destruction itself and not
    // by a later update.
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0);
}
