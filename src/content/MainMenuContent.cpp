#include "MainMenuContent.h"

#include <cmath>
#include <string>

#include "ShopContent.h"
#include "UI/HyperCasualButton.h"
#include "UI/InfoPopup.h"
#include "UI/Windows/MainMenu.h"
#include "UiStyle.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Just above the shop panel, with a small gap so its shadow stays clear of the panel.
constexpr Vector2 kStartSize{600.f, 180.f};
constexpr float kStartGap = 20.f;
constexpr float kSettingsSize = 150.f;
constexpr float kCornerInset = 40.f;
constexpr int kGearTeeth = 8;
// Over the middle of the board, clear of the Start button it answers.
constexpr float kPopupRaise = 240.f;

Engine::Image* Decoration(GameObject* parent, std::string name, const std::string& sprite,
                          const Engine::Color& color, Vector2 size, Vector2 position = {}) {
    Engine::Image* image = AddImage(parent, std::move(name), sprite, color, size, position);
    // Presses go to the button underneath.
    image->raycastTarget = false;
    return image;
}

// A white round button with a cog drawn from shapes: teeth around a ring, and a hub.
Vorplex::HyperCasualButton* AddSettingsButton(GameObject* parent) {
    Engine::RectTransform* rect = AddRect(parent, "settingsButton", {kSettingsSize, kSettingsSize});
    Anchor(rect, {1.f, 1.f}, {1.f, 1.f});
    rect->anchoredPosition = {-kCornerInset, -kCornerInset};
    GameObject* object = rect->gameObject();
    // Wired before it wakes: the button reads its colours then.
    object->SetActive(false);
    auto* face = object->AddComponent<Engine::Image>();
    face->sprite = "Button";
    face->color = Palette::White;

    GameObject* gear = AddRect(object, "Gear", {96.f, 96.f})->gameObject();
    for (int i = 0; i < kGearTeeth; ++i) {
        const float degrees = 360.f * static_cast<float>(i) / kGearTeeth;
        const float radians = degrees * 3.14159265f / 180.f;
        Engine::Image* tooth = Decoration(gear, "Tooth" + std::to_string(i), "Rounded", Palette::Ink,
                                          {26.f, 30.f}, {40.f * std::sin(radians), 40.f * std::cos(radians)});
        tooth->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.f, 0.f, -degrees));
    }
    Decoration(gear, "Ring", "Circle", Palette::Ink, {86.f, 86.f});
    Decoration(gear, "Hole", "Circle", Palette::White, {34.f, 34.f});

    auto* button = object->AddComponent<Vorplex::HyperCasualButton>();
    button->baseRect = rect;
    button->images = {face};
    button->pressedColor = Palette::PanelDeep;
    button->inactiveColor = Palette::Inactive;
    object->SetActive(true);
    return button;
}

// A white bubble with one line in rich text, so a reason can stress a word in bold.
Vorplex::InfoPopup* AddInfoPopup(GameObject* parent) {
    Engine::Image* panel =
        Decoration(parent, "InfoPopup", "Panel", Palette::White, {900.f, 210.f}, {0.f, kPopupRaise});
    GameObject* object = panel->gameObject();
    object->SetActive(false);
    auto* popup = object->AddComponent<Vorplex::InfoPopup>();
    Engine::Text* text = AddLabel(object, "Text", "", 60.f, Palette::Ink, {820.f, 160.f}, {}, false);
    text->richText = true;
    popup->text = text;
    // Hidden until shown, also before its first frame.
    object->transform().SetLocalScale({0.f, 0.f, 0.f});
    object->SetActive(true);
    return popup;
}

}  // namespace

Vorplex::MainMenu* BuildMainMenu(GameObject* content) {
    DefineShapes();
    auto* menu = AddWindow<Vorplex::MainMenu>(content, "MainMenu");
    GameObject* base = WindowBase(menu)->gameObject();

    Vorplex::HyperCasualButton* start =
        AddButton(base, "StartButton", "START", Palette::Green, kStartSize, {}, 96.f);
    Engine::RectTransform* startRect = start->baseRect.Get();
    Anchor(startRect, {0.5f, 0.f}, {0.5f, 0.f});
    startRect->anchoredPosition = {0.f, ShopLayout::PanelHeight + kStartGap};
    // The label is the icon that twitches while Start waits for the player.
    start->shakeIcon = true;
    start->iconRect = start->Text()->rectTransform();
    start->shakePower = 8.f;
    menu->SetStartButton(start);

    menu->settingsButton = AddSettingsButton(base);
    menu->SetInfoPopup(AddInfoPopup(base));
    return menu;
}

}  // namespace Content
