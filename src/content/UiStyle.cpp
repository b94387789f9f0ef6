/*
 * Authors canvas elements in code. AddRect and AddStretched create a child object with its rect;
 * AddImage and AddLabel build on AddRect, and AddButton joins a rect, an image and a label into
 * one control. DefineShapes gives the renderer the named shapes the screens are drawn with, and
 * BuildUiTemplate calls it before it creates any element. The pointers returned are for further
 * adjustment, such as a call to Anchor.
 */
#include "UiStyle.h"

#include "UI/HyperCasualButton.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Content::UiStyle {

using Engine::Vector2;

// The values are constants, so a repeated call defines the same looks under the same names again.
void DefineShapes() {
    Engine::UiShape card;
    card.cornerRadius = 34.f;
    card.shadowBlur = 18.f;
    // Y grows upwards on the canvas, so a negative offset drops the shadow below the card.
    card.shadowOffset = {0.f, -10.f};
    card.shadowColor = {0.07f, 0.1f, 0.25f, 0.28f};
    Engine::UiRenderer::DefineShape("Card", card);

    Engine::UiShape tab;
    tab.cornerRadius = 30.f;
    tab.shadowBlur = 8.f;
    tab.shadowOffset = {0.f, -6.f};
    tab.shadowColor = {0.07f, 0.1f, 0.25f, 0.25f};
    Engine::UiRenderer::DefineShape("Tab", tab);

    Engine::UiShape badge;
    badge.kind = Engine::UiShape::Kind::Circle;
    badge.outlineWidth = 5.f;
    badge.outlineColor = {1.f, 1.f, 1.f, 1.f};
    Engine::UiRenderer::DefineShape("Badge", badge);

    // The radius equals the card's 34, so a cover of the same size follows a card's corners;
    // change the two together.
    Engine::UiShape cover;
    cover.cornerRadius = 34.f;
    Engine::UiRenderer::DefineShape("Cover", cover);

    // A panel's own shape without its shadow, for what is laid over a panel that already casts one.
    Engine::UiShape panelCover;
    panelCover.cornerRadius = 56.f;
    Engine::UiRenderer::DefineShape("PanelCover", panelCover);
}

Engine::RectTransform* AddRect(Engine::GameObject* parent, std::string name, Vector2 size, Vector2 position) {
    auto* rect = parent->CreateChild(std::move(name))->AddComponent<Engine::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return rect;
}

Engine::RectTransform* AddStretched(Engine::GameObject* parent, std::string name, float inset) {
    auto* rect = parent->CreateChild(std::move(name))->AddComponent<Engine::RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size: an inset of
    // 10 gives -20 on each axis, which takes 10 from each side.
    rect->sizeDelta = {-2.f * inset, -2.f * inset};
    return rect;
}

void Anchor(Engine::RectTransform* rect, Vector2 anchor, Vector2 pivot) {
    // Both anchors on one point stop the rect from stretching, so sizeDelta is its plain size
    // again.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
}

Engine::Image* AddImage(Engine::GameObject* parent, std::string name, const std::string& sprite,
                        const Engine::Color& color, Vector2 size, Vector2 position) {
    auto* image =
        AddRect(parent, std::move(name), size, position)->gameObject()->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Engine::Text* AddLabel(Engine::GameObject* parent, std::string name, const std::string& text, float fontSize,
                       const Engine::Color& color, Vector2 size, Vector2 position, bool bold) {
    auto* label =
        AddRect(parent, std::move(name), size, position)->gameObject()->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    // Labels take no pointer hits, so a press on a button's text reaches the face beneath it.
    label->raycastTarget = false;
    // Long words shrink rather than spill over the edge.
    label->autoSize = true;
    // The size given is the upper limit: a label asked for at 64 may shrink to 32 and no further.
    label->maxFontSize = fontSize;
    label->minFontSize = fontSize * 0.5f;
    return label;
}

// The pressed tint scales red, green and blue by 0.78 and keeps alpha: Green (0.27, 0.78, 0.36)
// becomes about (0.21, 0.61, 0.28) while held.
Vorplex::HyperCasualButton* AddButton(Engine::GameObject* parent, std::string name, const std::string& label,
                                      const Engine::Color& color, Vector2 size, Vector2 position,
                                      float fontSize) {
    Engine::RectTransform* rect = AddRect(parent, std::move(name), size, position);
    Engine::GameObject* object = rect->gameObject();
    // Wired before it wakes: the button reads its colours then.
    object->SetActive(false);
    auto* bg = object->AddComponent<Engine::Image>();
    bg->sprite = "Button";
    bg->color = color;
    auto* button = object->AddComponent<Vorplex::HyperCasualButton>();
    button->baseRect = rect;
    button->images = {bg};
    // Held, the face darkens in its own hue; the white label stays as it is.
    button->pressedColor = {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a};
    button->inactiveColor = Palette::Inactive;
    Engine::Text* text = AddLabel(object, "Text", label, fontSize, Palette::White, size);
    button->SetText(text);
    object->SetActive(true);
    return button;
}

// Gives the "Base" child that AddWindow stored in the window; the window must not be null.
Engine::RectTransform* WindowBase(Vorplex::UIWindow* window) {
    return window->baseRect.Get();
}

}  // namespace Content::UiStyle
