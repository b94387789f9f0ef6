#include "SettingsWindowContent.h"

#include <string>

#include "UI/HyperCasualButton.h"
#include "UI/SettingsCasualButton.h"
#include "UI/Windows/SettingsWindow.h"
#include "UiStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;
using Vorplex::SettingsWindow;

namespace {

// The shade reaches past the screen's edges so it still covers the screen at the window's closed scale.
constexpr float kShadeOverscan = 160.f;
constexpr Vector2 kPanelSize{880.f, 930.f};
constexpr Vector2 kRowSize{720.f, 180.f};
constexpr Vector2 kBadgeSize{190.f, 104.f};
constexpr float kCloseSize = 130.f;

const SettingsWindow::IconLook kOn{"Pill", Palette::Green, "ON"};
const SettingsWindow::IconLook kOff{"Pill", Palette::Inactive, "OFF"};
const SettingsWindow::IconLook kAuto{"Pill", Palette::Green, "AUTO"};
const SettingsWindow::IconLook kLow{"Pill", Palette::Inactive, "LOW"};
const SettingsWindow::IconLook kHigh{"Pill", Palette::Blue, "HIGH"};

Engine::Color Darker(const Engine::Color& c) {
    return {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
}

// A wide row with its name on the left and the switch's badge on the right; the whole row is the
// button. The badge is not among the button's tinted images: the window recolours it for on and off.
Vorplex::SettingsCasualButton* AddToggle(GameObject* parent, std::string name, const std::string& label,
                                         Vector2 position, Engine::Text*& caption) {
    Engine::RectTransform* rect = AddRect(parent, std::move(name), kRowSize, position);
    GameObject* object = rect->gameObject();
    // Wired before it wakes: the button reads its colours then.
    object->SetActive(false);
    auto* face = object->AddComponent<Engine::Image>();
    face->sprite = "Button";
    face->color = Palette::PanelDeep;
    Engine::Text* text = AddLabel(object, "Text", label, 64.f, Palette::Ink, {420.f, 120.f}, {-110.f, 0.f});
    text->alignment = Engine::TextAnchor::MiddleLeft;

    Engine::Image* badge = AddImage(object, "Icon", kOn.sprite, kOn.color, kBadgeSize,
                                    {kRowSize.x * 0.5f - kBadgeSize.x * 0.5f - 34.f, 0.f});
    badge->raycastTarget = false;
    caption = AddLabel(badge->gameObject(), "Caption", kOn.caption, 50.f, Palette::White, kBadgeSize);

    auto* button = object->AddComponent<Vorplex::SettingsCasualButton>();
    button->baseRect = rect;
    button->images = {face};
    button->texts = {text};
    button->pressedColor = Darker(Palette::PanelDeep);
    button->inactiveColor = Palette::Inactive;
    button->SetText(text);
    button->SetIconField(badge);
    object->SetActive(true);
    return button;
}

}  // namespace

SettingsWindow* BuildSettingsWindow(GameObject* content) {
    DefineShapes();
    auto* window = AddWindow<SettingsWindow>(content, "SettingsWindow");
    GameObject* base = WindowBase(window)->gameObject();

    // Takes every press outside the panel, so nothing under the settings reacts while they are open.
    AddStretched(base, "Shade", -kShadeOverscan)->gameObject()->AddComponent<Engine::Image>()->color =
        Palette::Shade;

    Engine::Image* panel = AddImage(base, "Panel", "Panel", Palette::Panel, kPanelSize, {0.f, 80.f});
    GameObject* panelObject = panel->gameObject();
    AddLabel(panelObject, "Title", "SETTINGS", 96.f, Palette::Ink, {700.f, 130.f}, {0.f, 355.f});

    Engine::Text* soundsCaption = nullptr;
    Engine::Text* vibroCaption = nullptr;
    Engine::Text* graphicsCaption = nullptr;
    window->soundsButton = AddToggle(panelObject, "soundsButton", "Sound", {0.f, 155.f}, soundsCaption);
    window->vibroButton = AddToggle(panelObject, "vibroButton", "Vibration", {0.f, -65.f}, vibroCaption);
    window->graphicsButton =
        AddToggle(panelObject, "graphicsButton", "Graphics", {0.f, -285.f}, graphicsCaption);
    window->soundsIconCaption = soundsCaption;
    window->vibroIconCaption = vibroCaption;
    window->graphicsIconCaption = graphicsCaption;
    window->graphicsAuto = kAuto;
    window->graphicsLow = kLow;
    window->graphicsHigh = kHigh;
    window->soundsOn = window->vibroOn = kOn;
    window->soundsOff = window->vibroOff = kOff;

    // On the panel's top right corner, half over its edge.
    Vorplex::HyperCasualButton* close =
        AddButton(panelObject, "closeButton", "X", Palette::Red, {kCloseSize, kCloseSize}, {}, 72.f);
    Anchor(close->baseRect.Get(), {1.f, 1.f}, {0.5f, 0.5f});
    close->baseRect->anchoredPosition = {-30.f, -30.f};
    window->closeButton = close;
    return window;
}

}  // namespace Content
