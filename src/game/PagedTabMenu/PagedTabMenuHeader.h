#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vorplex {

class BaseButton;

// One tab of a paged tab menu: a label on a background, a button that jumps to its page, and a marker.
// Far from the current page it fades out and stops taking taps.
class PagedTabMenuHeader : public Engine::Component {
    ENGINE_COMPONENT(PagedTabMenuHeader)

    PagedTabMenuHeader() = default;

    Engine::Weak<Engine::Text> text;
    Engine::Weak<BaseButton> button;
    Engine::Weak<Engine::GameObject> shopIndicator;
    Engine::Weak<Engine::Image> bg;
    Engine::Color highlightColor{1.f, 1.f, 1.f, 1.f};
    // Found on the header when it wakes.
    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    Engine::Color initialColor;

    // Tints the background to the highlight colour over 0.1 s of real time.
    void Hightlight();
    void HightlightNow();
    // Tints the background back to its colour at creation, the same way: the current tab must be told
    // from the others by its colour too.
    void Dehighlight();
    void ShowShopIndicator();
    void HideShopIndicator();
    void ResetAppearance();

    // The header's alpha from the pages' scroll position: 1 on its own page, down to 0 at
    // numOfVisibleMenus + 1 pages away. The plain form eases a fifth of the way each call.
    void ChangeAlphaWithScrollRect(float normalizedHorScrollRecPos, int headerNumber, int menusCount,
                                   int numOfVisibleMenus);
    void ChangeAlphaWithScrollRectNow(float normalizedHorScrollRecPos, int headerNumber, int menusCount,
                                      int numOfVisibleMenus);

    Engine::RectTransform* RectTransform();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    // The background to `color` over 0.1 s of real time (tween id: the header).
    void TintTo(const Engine::Color& color);
    // Sets the alpha to `smoothing` of the way to the target; false when the header cannot fade.
    void ChangeAlpha(float p, int headerNumber, int menusCount, int numOfVisibleMenus, float smoothing);

    Engine::Weak<Engine::RectTransform> rectTransform_;
};

}  // namespace Vorplex
