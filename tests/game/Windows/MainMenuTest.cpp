/*
 * Drives a real main menu built on the fixture's canvas through taps and idle time, and checks
 * what reaches its subscribers. Counters subscribed to the menu's own events record each press
 * that gets through, so the tests compare counts across opening, closing and reopening. Other
 * tests read the Start button's colour and label tilt as it is switched off and on, and the
 * popup's scale and text. Animated results are read only after enough idle time has passed for
 * them to settle.
 */
#include <algorithm>
#include <cmath>

#include "MainMenuContent.h"
#include "UI/HyperCasualButton.h"
#include "UI/InfoPopup.h"
#include "UI/Windows/MainMenu.h"
#include "WindowsFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::HyperCasualButton;

namespace {

class MainMenuTest : public WindowsTesting::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        menu = Content::BuildMainMenu(canvas->gameObject());
        // Subscribed to the menu's events, not the buttons' clicks, so these counters still work
        // after a close has dropped the button listeners.
        menu->OnStartButtonClicked.Subscribe([this] { ++starts; });
        menu->OnSettingsButtonClicked.Subscribe([this] { ++settings; });
        Idle(0.05f);
        menu->OpenNow();
        // Its first frame: the popup starts (and hides) then.
        Idle(0.05f);
    }
    RectTransform* StartRect() const { return menu->StartButton()->baseRect.Get(); }
    RectTransform* SettingsRect() const { return menu->settingsButton->baseRect.Get(); }
    // The Start label's tilt, in degrees either way from upright.
    float IconTilt() const {
        // Euler angles wrap, so a small tilt the other way reads as nearly a full turn: 355 gives
        // min(355, 5) = 5.
        const float z = menu->StartButton()->iconRect->transform()->localEulerAngles().z;
        return std::min(z, 360.f - z);
    }

    Vorplex::MainMenu* menu = nullptr;
    int starts = 0;
    int settings = 0;
};

TEST_F(MainMenuTest, ButtonsRaiseTheirEventsWhileTheMenuIsOpen) {
    Tap(StartRect());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(settings, 0);
    Tap(StartRect());
    EXPECT_EQ(starts, 2);
    Tap(SettingsRect());
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(starts, 2);

    // Closing animates, the buttons are still on screen but nobody hears them.
    menu->CloseAnimated();
    Tap(StartRect());
    EXPECT_EQ(starts, 2);
}

// The second tap must be swallowed: only a close followed by an open arms the settings button
// again.
TEST_F(MainMenuTest, SettingsButtonTappedTwiceRaisesOnceUntilTheMenuOpensAgain) {
    Tap(SettingsRect());
    Tap(SettingsRect());
    EXPECT_EQ(settings, 1);
    // Start stays live.
    Tap(StartRect());
    EXPECT_EQ(starts, 1);

    menu->CloseNow();
    menu->OpenNow();
    Tap(SettingsRect());
    EXPECT_EQ(settings, 2);
}

// The menu is already open from SetUp, so these are repeat opens. A second subscription to a
// button would make one tap count twice.
TEST_F(MainMenuTest, OpeningAnOpenMenuAgainDoesNotDoubleTheEvents) {
    menu->OpenNow();
    menu->OpenAnimated();
    Tap(StartRect());
    Tap(SettingsRect());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(settings, 1);
}

TEST_F(MainMenuTest, ClosingDropsListenersOthersAddedToTheButtons) {
    int tutorial = 0;
    menu->StartButton()->OnClickUp().Subscribe([&] { ++tutorial; });
    Tap(StartRect());
    // Proves the outside listener was live before the close; otherwise the unchanged count at the
    // end would prove nothing.
    ASSERT_EQ(tutorial, 1);
    ASSERT_EQ(starts, 1);

    menu->CloseAnimated();
    menu->OpenNow();
    Tap(StartRect());
    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(starts, 2);
}

TEST_F(MainMenuTest, DeactivatedStartGreysOutStopsShakingAndIgnoresTaps) {
    HyperCasualButton* start = menu->StartButton();
    Image* face = start->images[0].Get();
    // Copied by value while the face still has its active colour, to compare with after
    // reactivation.
    const Color green = face->color;
    ASSERT_TRUE(start->shakeIcon);

    menu->ActivateStartButton();
    // The label twitches once every 1.5 s: after the first second's wait it swings.
    float most = 0.f;
    // 90 frames of 1/60 s cover 1.5 s. The largest tilt is kept because the label swings back, so
    // a single reading at the end could find it upright.
    for (int i = 0; i < 90; ++i) {
        Idle(1.f / 60.f);
        most = std::max(most, IconTilt());
    }
    EXPECT_GT(most, 2.f);

    menu->DeactivateStartButton();
    Idle(0.3f);
    EXPECT_FALSE(start->isInteractive);
    EXPECT_NEAR(IconTilt(), 0.f, 0.01f);
    EXPECT_NEAR(face->color.r, start->inactiveColor.r, 1e-3f);
    EXPECT_NEAR(face->color.g, start->inactiveColor.g, 1e-3f);
    // Longer than the 1.5 s in which the active button was seen to swing, so a shake still running
    // would have had time to show.
    Idle(2.f);
    EXPECT_NEAR(IconTilt(), 0.f, 0.01f) << "no shake while deactivated";
    Tap(StartRect());
    EXPECT_EQ(starts, 0);

    menu->ActivateStartButton();
    Idle(0.3f);
    EXPECT_TRUE(start->isInteractive);
    EXPECT_NEAR(face->color.g, green.g, 1e-3f);
    Tap(StartRect());
    // One, not two: the tap made while deactivated was dropped, not saved up for later.
    EXPECT_EQ(starts, 1);
}

TEST_F(MainMenuTest, InfoPopupStartsHiddenAndShowsTheReasonWithItsMarkup) {
    Vorplex::InfoPopup* popup = menu->InfoPopup();
    ASSERT_NE(popup, nullptr);
    // Hidden here means scaled to zero; Show brings the scale up to one over the following frames.
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.f);
    popup->Show("No <b>body</b> found.");
    Idle(0.35f);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.f);
    Text* text = popup->text.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->richText);
    EXPECT_EQ(text->PlainText(), "No body found.");
    // It lies over the build board: a press there must still count as one on the scene.
    const Vector2 middle = popup->GetComponent<RectTransform>()->ScreenRect().center();
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI(middle));
}

}  // namespace
