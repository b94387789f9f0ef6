#include "UI/Windows/SettingsWindow.h"

#include <utility>

#include "UI/HyperCasualButton.h"
#include "UI/SettingsCasualButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorplex {

namespace {

// (Re)subscribes `handler` under `token`, so opening an open window does not double it.
template <class Button, class Handler>
void Sign(Button* button, Engine::EventToken& token, Handler handler) {
    if (!button) return;
    button->OnClickUp().Unsubscribe(token);
    token = button->OnClickUp().Subscribe(std::move(handler));
}

template <class Button>
void Unsign(Button* button, Engine::EventToken& token) {
    if (button) button->OnClickUp().Unsubscribe(token);
    token = 0;
}

}  // namespace

void SettingsWindow::Awake() {
    // A copied window must not unsubscribe its original's tokens from its own buttons.
    closeToken = vibroToken = soundToken = 0;
    UIWindow::Awake();
}

void SettingsWindow::SignEvents() {
    Sign(closeButton.Get(), closeToken, [this] { OnCloseButtonClick(); });
    // The toggles stay subscribed: they can be tapped again and again.
    Sign(vibroButton.Get(), vibroToken, [this] { OnVibroButtonClicked.Raise(); });
    Sign(soundsButton.Get(), soundToken, [this] { OnSoundButtonClicked.Raise(); });
}

void SettingsWindow::RemoveEvents() {
    Unsign(closeButton.Get(), closeToken);
    Unsign(vibroButton.Get(), vibroToken);
    Unsign(soundsButton.Get(), soundToken);
}

void SettingsWindow::OnCloseButtonClick() {
    OnCloseButtonClicked.Raise();
    // A second tap while the window closes does nothing.
    Unsign(closeButton.Get(), closeToken);
}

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

void SettingsWindow::RemapReferences(const Engine::CloneMap& map) {
    UIWindow::RemapReferences(map);
    map.Remap(closeButton);
    map.Remap(soundsButton);
    map.Remap(vibroButton);
    map.Remap(soundsIconCaption);
    map.Remap(vibroIconCaption);
}

}  // namespace Vorplex
