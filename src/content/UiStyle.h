#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vorplex {
class HyperCasualButton;
class UIWindow;
}  // namespace Vorplex

// The look shared by every screen of the game, and small helpers that author canvas elements with it.
// Sizes are in units of the 1080x1920 reference canvas.
namespace Content::UiStyle {

namespace Palette {
inline constexpr Engine::Color Ink{0.13f, 0.17f, 0.31f, 1.f};
inline constexpr Engine::Color InkSoft{0.36f, 0.41f, 0.55f, 1.f};
inline constexpr Engine::Color White{1.f, 1.f, 1.f, 1.f};
inline constexpr Engine::Color Panel{0.98f, 0.97f, 0.94f, 1.f};
inline constexpr Engine::Color PanelDeep{0.88f, 0.90f, 0.96f, 1.f};
inline constexpr Engine::Color Green{0.27f, 0.78f, 0.36f, 1.f};
inline constexpr Engine::Color Orange{1.f, 0.60f, 0.16f, 1.f};
inline constexpr Engine::Color Blue{0.22f, 0.55f, 0.98f, 1.f};
// A shop tab that is not the current one.
inline constexpr Engine::Color TabIdle{0.64f, 0.72f, 0.90f, 1.f};
inline constexpr Engine::Color Pink{0.98f, 0.36f, 0.53f, 1.f};
inline constexpr Engine::Color Gold{1.f, 0.80f, 0.18f, 1.f};
inline constexpr Engine::Color Red{0.93f, 0.27f, 0.27f, 1.f};
inline constexpr Engine::Color Shade{0.05f, 0.07f, 0.15f, 0.55f};
// Buttons turn grey while they cannot be used.
inline constexpr Engine::Color Inactive{0.62f, 0.63f, 0.68f, 1.f};
}  // namespace Palette

// Registers the game's own shapes with the renderer ("Card", "Tab", "Badge", "Cover"). Safe to call often.
void DefineShapes();

// A rectangle child: centred on its parent unless anchors say otherwise.
Engine::RectTransform* AddRect(Engine::GameObject* parent, std::string name, Engine::Vector2 size,
                               Engine::Vector2 position = {});
// A child that fills its parent, inset by `inset` on every side.
Engine::RectTransform* AddStretched(Engine::GameObject* parent, std::string name, float inset = 0.f);
void Anchor(Engine::RectTransform* rect, Engine::Vector2 anchor, Engine::Vector2 pivot);

Engine::Image* AddImage(Engine::GameObject* parent, std::string name, const std::string& sprite,
                        const Engine::Color& color, Engine::Vector2 size, Engine::Vector2 position = {});
Engine::Text* AddLabel(Engine::GameObject* parent, std::string name, const std::string& text, float fontSize,
                       const Engine::Color& color, Engine::Vector2 size, Engine::Vector2 position = {},
                       bool bold = true);

// A rounded push button with a bold label, tinted while pressed and grey while inactive. The button's
// own object carries the rect, image and button; the label is its child "Text".
Vorplex::HyperCasualButton* AddButton(Engine::GameObject* parent, std::string name, const std::string& label,
                                      const Engine::Color& color, Engine::Vector2 size,
                                      Engine::Vector2 position = {}, float fontSize = 64.f);

// A window filling the canvas content, closed at start, with its canvas group and animated base rect
// ("Base"). The window's own contents go under the returned window's base rect.
template <class Window>
Window* AddWindow(Engine::GameObject* content, std::string name);
Engine::RectTransform* WindowBase(Vorplex::UIWindow* window);

}  // namespace Content::UiStyle

#include "UI/UIWindow.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Content::UiStyle {

template <class Window>
Window* AddWindow(Engine::GameObject* content, std::string name) {
    Engine::RectTransform* rect = AddStretched(content, std::move(name));
    Engine::GameObject* object = rect->gameObject();
    // Wired before it wakes, as a window in a template is.
    object->SetActive(false);
    auto* window = object->AddComponent<Window>();
    window->closeOnStart = true;
    window->canvasGroup = object->AddComponent<Engine::CanvasGroup>();
    window->baseRect = AddStretched(object, "Base");
    object->SetActive(true);
    return window;
}

}  // namespace Content::UiStyle
