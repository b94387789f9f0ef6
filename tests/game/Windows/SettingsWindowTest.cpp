/*
 * Taps the buttons of a settings window built on the fixture's canvas and checks both the events
 * it raises and the look of its two toggle icons. The window does not flip an icon by itself in
 * these tests: a tap raises an event, and a subscriber then calls one of the display methods.
 * Looks are compared with the ones stored on the window, so restyling them does not break the
 * tests. The close button differs from the toggles in raising once per opening.
 */
#include <string>

#include "SettingsWindowContent.h"
#include "UI/SettingsCasualButton.h"
#include "UI/Windows/SettingsWindow.h"
#include "WindowsFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Vorplex::SettingsCasualButton;
using Vorplex::SettingsWindow;

namespace {

class SettingsWindowTest : public WindowsTesting::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        window = Content::BuildSettingsWindow(canvas->gameObject());
        // Each button has its own counter, so a test can also show that a tap raised nothing on
        // the others.
        window->OnCloseButtonClicked.Subscribe([this] { ++closes; });
        window->OnSoundButtonClicked.Subscribe([this] { ++sounds; });
        window->OnVibroButtonClicked.Subscribe([this] { ++vibros; });
        Idle(0.05f);
        window->OpenNow();
    }
    static RectTransform* RectOf(const Vorplex::HyperCasualButton* button) { return button->baseRect.Get(); }
    // What a toggle's icon shows now: its sprite, colour and caption.
    static SettingsWindow::IconLook Shown(const SettingsCasualButton* button, const Text* caption) {
        const Image* icon = button->IconField();
        // Filled by position, so the order must stay that of the look's fields: sprite, colour,
        // caption.
        return {icon->sprite, icon->color, caption->text};
    }
    // Compares field by field so that a failure names the part that differs. Alpha takes no part
    // in the comparison.
    static void ExpectLook(const SettingsWindow::IconLook& shown, const SettingsWindow::IconLook& want) {
        EXPECT_EQ(shown.sprite, want.sprite);
        EXPECT_EQ(shown.caption, want.caption);
        EXPECT_FLOAT_EQ(shown.color.r, want.color.r);
        EXPECT_FLOAT_EQ(shown.color.g, want.color.g);
        EXPECT_FLOAT_EQ(shown.color.b, want.color.b);
    }

    SettingsWindow* window = nullptr;
    int closes = 0;
    int sounds = 0;
    int vibros = 0;
};

TEST_F(SettingsWindowTest, OnAndOffLooksDifferInPictureAndCaption) {
    for (const auto* pair : {&window->soundsOn, &window->vibroOn}) {
        const SettingsWindow::IconLook& on = *pair;
        // The loop variable points at a field of the window, so comparing addresses tells which
        // off look belongs to this on look.
        const SettingsWindow::IconLook& off =
            pair == &window->soundsOn ? window->soundsOff : window->vibroOff;
        EXPECT_NE(on.caption, off.caption);
        // Captions must always differ; beyond that, a change of either colour or sprite is enough.
        EXPECT_FALSE(on.color == off.color && on.sprite == off.sprite) << "on and off would look the same";
    }
}

TEST_F(SettingsWindowTest, EachDisplayChangesOnlyItsOwnIcon) {
    using Display = void (*)(SettingsWindow&);
    // One row per display method: the call under test, the call that sets the reverse state,
    // whether it concerns sound, and the look expected. The look is a pointer to member, so it is
    // read from the live window when the row runs.
    struct Case {
        const char* name;
        Display display;
        Display opposite;
        bool sounds;
        SettingsWindow::IconLook SettingsWindow::*look;
    };
    const Display soundsOn = [](SettingsWindow& w) { w.DisplaySoundsOn(); };
    const Display soundsOff = [](SettingsWindow& w) { w.DisplaySoundsOff(); };
    const Display vibroOn = [](SettingsWindow& w) { w.DisplayVibroOn(); };
    const Display vibroOff = [](SettingsWindow& w) { w.DisplayVibroOff(); };
    const Case cases[] = {
        {"DisplaySoundsOff", soundsOff, soundsOn, true, &SettingsWindow::soundsOff},
        {"DisplaySoundsOn", soundsOn, soundsOff, true, &SettingsWindow::soundsOn},
        {"DisplayVibroOff", vibroOff, vibroOn, false, &SettingsWindow::vibroOff},
        {"DisplayVibroOn", vibroOn, vibroOff, false, &SettingsWindow::vibroOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsCasualButton* own = c.sounds ? window->soundsButton.Get() : window->vibroButton.Get();
        Text* ownCaption = c.sounds ? window->soundsIconCaption.Get() : window->vibroIconCaption.Get();
        SettingsCasualButton* other = c.sounds ? window->vibroButton.Get() : window->soundsButton.Get();
        Text* otherCaption = c.sounds ? window->vibroIconCaption.Get() : window->soundsIconCaption.Get();
        // Starting from the reverse state makes the call under test do real work; an icon already
        // showing the wanted look would pass even if the call did nothing.
        c.opposite(*window);
        // Taken after the reverse call, so only the call under test can account for a difference.
        // In the first row sound goes on, the vibration icon is recorded, sound goes off, and the
        // vibration icon must be as recorded.
        const SettingsWindow::IconLook otherBefore = Shown(other, otherCaption);

        c.display(*window);
        ExpectLook(Shown(own, ownCaption), window->*c.look);
        ExpectLook(Shown(other, otherCaption), otherBefore);
    }
}

TEST_F(SettingsWindowTest, TogglesRaiseOnEveryTapAndTheIconFollowsWhatTheCallerDisplays) {
    // As the assembling state does: toggle a switch, then show it.
    bool soundOn = true;
    // A second subscriber beside the fixture's counter; both run on each tap. It holds the local
    // switch by reference, so taps must stay within this test's body.
    window->OnSoundButtonClicked.Subscribe([&] {
        soundOn = !soundOn;
        if (soundOn)
            window->DisplaySoundsOn();
        else
            window->DisplaySoundsOff();
    });
    // Three taps take the switch from on to off, on and off again, so both looks are checked and
    // the last state is off.
    for (int tap = 1; tap <= 3; ++tap) {
        Tap(RectOf(window->soundsButton.Get()));
        EXPECT_EQ(sounds, tap);
        // Past the button's press-and-pop tint, which must leave the icon alone.
        Idle(0.4f);
        ExpectLook(Shown(window->soundsButton.Get(), window->soundsIconCaption.Get()),
                   soundOn ? window->soundsOn : window->soundsOff);
    }
    EXPECT_FALSE(soundOn);
    // Two taps without reopening both count, unlike the close button, which goes quiet after its
    // first.
    Tap(RectOf(window->vibroButton.Get()));
    Tap(RectOf(window->vibroButton.Get()));
    EXPECT_EQ(vibros, 2);
    EXPECT_EQ(sounds, 3);
    EXPECT_EQ(closes, 0);
}

TEST_F(SettingsWindowTest, CloseRaisesOnceUntilTheWindowOpensAgain) {
    Tap(RectOf(window->closeButton.Get()));
    Tap(RectOf(window->closeButton.Get()));
    EXPECT_EQ(closes, 1);
    // The toggles are not affected by the close button's unsubscribing.
    Tap(RectOf(window->soundsButton.Get()));
    EXPECT_EQ(sounds, 1);

    window->CloseNow();
    window->OpenAnimated();
    // Leaves time for the animated opening before the button is tapped at its on-screen place.
    Idle(0.4f);
    Tap(RectOf(window->closeButton.Get()));
    EXPECT_EQ(closes, 2);
}

TEST_F(SettingsWindowTest, AClosingWindowsButtonsAreDeadAndItsShadeStillTakesPresses) {
    window->CloseAnimated();
    const Vorplex::HyperCasualButton* buttons[] = {window->soundsButton.Get(), window->vibroButton.Get(),
                                                   window->closeButton.Get()};
    for (const Vorplex::HyperCasualButton* b : buttons) Tap(RectOf(b));
    // The counters only ever go up, so a zero sum means each of them is zero.
    EXPECT_EQ(sounds + vibros + closes, 0);

    // Open, the shade covers the whole screen: nothing under the settings can be pressed.
    window->OpenNow();
    Idle(0.1f);
    // Two opposite corners, each 5 units inside a 1080 by 1920 screen, where no button of the
    // window lies.
    for (Vector2 corner : {Vector2{5.f, 5.f}, Vector2{1075.f, 1915.f}})
        EXPECT_TRUE(EventSystem::Current()->IsPointerOverUI(corner));
}

}  // namespace
