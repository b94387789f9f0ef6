/*
 * Connects the settings buttons to their handlers and paints their icons. Sound and vibration taps
 * are only passed on as events, and the icons change when the matching Display method is called.
 * The graphics tap is handled here in full: it steps the quality, stores it, applies it and
 * repaints. Each button has its own token, which signing replaces and unsigning resets to 0.
 */
#include "UI/Windows/SettingsWindow.h"

#include <utility>

#include "UI/HyperCasualButton.h"
#include "UI/SettingsCasualButton.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

// (Re)subscribes `handler` under `token`, so opening an open window does not double it.
template <class Button, class Handler>
void Sign(Button* button, Engine::EventToken& token, Handler handler) {
    // An unwired button is skipped and its token stays as it was.
    if (!button) return;
    button->OnClickUp().Unsubscribe(token);
    token = button->OnClickUp().Subscribe(std::move(handler));
}

template <class Button>
void Unsign(Button* button, Engine::EventToken& token) {
    // Only the listener under this token goes; others on the same button stay. The token is
    // cleared even when the button is gone, so a later Sign starts fresh.
    if (button) button->OnClickUp().Unsubscribe(token);
    token = 0;
}

}  // namespace

void SettingsWindow::Awake() {
    // A copied window must not unsubscribe its original's tokens from its own buttons.
    closeToken = vibroToken = soundToken = graphicsToken = 0;
    // The base Awake runs after the reset, so anything it triggers already sees empty tokens.
    UIWindow::Awake();
}

void SettingsWindow::SignEvents() {
    Sign(closeButton.Get(), closeToken, [this] { OnCloseButtonClick(); });
    // The toggles stay subscribed: they can be tapped again and again.
    Sign(vibroButton.Get(), vibroToken, [this] { OnVibroButtonClicked.Raise(); });
    Sign(soundsButton.Get(), soundToken, [this] { OnSoundButtonClicked.Raise(); });
    Sign(graphicsButton.Get(), graphicsToken, [this] { OnGraphicsButtonClick(); });
    // The graphics icon is refreshed at each signing, since no outside caller is needed to supply
    // its state.
    DisplayGraphics();
}

void SettingsWindow::RemoveEvents() {
    Unsign(closeButton.Get(), closeToken);
    Unsign(vibroButton.Get(), vibroToken);
    Unsign(soundsButton.Get(), soundToken);
    Unsign(graphicsButton.Get(), graphicsToken);
}

void SettingsWindow::OnCloseButtonClick() {
    // Listeners hear of the close before the button is unsubscribed. Signing again makes the
    // button live for the next opening.
    OnCloseButtonClicked.Raise();
    // A second tap while the window closes does nothing.
    Unsign(closeButton.Get(), closeToken);
}

// Button, icon and caption are each optional: whatever is missing is skipped and the rest is still
// painted.
void SettingsWindow::Display(SettingsCasualButton* button, Engine::Text* caption, const IconLook& look) {
    if (Engine::Image* icon = button ? button->IconField() : nullptr) {
        icon->sprite = look.sprite;
        icon->color = look.color;
    }
    if (caption) caption->text = look.caption;
}

void SettingsWindow::DisplaySoundsOn() {
    Display(soundsButton.Get(), soundsIconCaption.Get(), soundsOn);
}
void SettingsWindow::DisplaySoundsOff() {
    Display(soundsButton.Get(), soundsIconCaption.Get(), soundsOff);
}
void SettingsWindow::DisplayVibroOn() {
    Display(vibroButton.Get(), vibroIconCaption.Get(), vibroOn);
}
void SettingsWindow::DisplayVibroOff() {
    Display(vibroButton.Get(), vibroIconCaption.Get(), vibroOff);
}

void SettingsWindow::DisplayGraphics() {
    // With no stored choice the icon shows the auto look, the same default the tap handler steps
    // from.
    switch (Engine::GraphicsQuality::StoredSetting().value_or(Engine::QualitySetting::Auto)) {
        case Engine::QualitySetting::Low:
            Display(graphicsButton.Get(), graphicsIconCaption.Get(), graphicsLow);
            break;
        case Engine::QualitySetting::High:
            Display(graphicsButton.Get(), graphicsIconCaption.Get(), graphicsHigh);
            break;
        case Engine::QualitySetting::Auto:
            Display(graphicsButton.Get(), graphicsIconCaption.Get(), graphicsAuto);
            break;
    }
}

void SettingsWindow::OnGraphicsButtonClick() {
    // Auto, low, high and round again; every tap counts, however quick.
    Engine::QualitySetting next = Engine::QualitySetting::Auto;
    // The step starts from the stored setting, not from the icon. With nothing stored, the first
    // tap gives Low, the second High and the third Auto.
    switch (Engine::GraphicsQuality::StoredSetting().value_or(Engine::QualitySetting::Auto)) {
        case Engine::QualitySetting::Auto:
            next = Engine::QualitySetting::Low;
            break;
        case Engine::QualitySetting::Low:
            next = Engine::QualitySetting::High;
            break;
        case Engine::QualitySetting::High:
            next = Engine::QualitySetting::Auto;
            break;
    }
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetString(Engine::GraphicsQuality::kPreferenceKey, Engine::GraphicsQuality::SettingName(next));
    // A choice of this machine, written at once like the leaderboard's rank.
    prefs.Save();
    // Storing the name does not replace this call: the shared quality object is handed the new
    // setting separately.
    Engine::GraphicsQuality::Shared().SetSetting(next);
    Engine::Log::Info(std::string("Settings: graphics ") + Engine::GraphicsQuality::SettingName(next));
    // Must follow the write to the preferences, because it reads the stored setting back to pick
    // the look.
    DisplayGraphics();
}

// Covers the weak references to buttons and captions; the icon looks are plain values and need no
// remapping.
void SettingsWindow::RemapReferences(const Engine::CloneMap& map) {
    UIWindow::RemapReferences(map);
    map.Remap(closeButton);
    map.Remap(soundsButton);
    map.Remap(vibroButton);
    map.Remap(graphicsButton);
    map.Remap(soundsIconCaption);
    map.Remap(vibroIconCaption);
    map.Remap(graphicsIconCaption);
}

}  // namespace Vorplex
