/*
 * Colours and fades a single tab. Awake records the background's resting colour, and later tints
 * run between that and the highlight colour. Fading is separate: it works on the canvas group's
 * alpha, computed from the pages' scroll position, and leaves the colours alone. The parts are
 * held weakly and checked before use, so a missing one makes its step do nothing.
 */
#include "PagedTabMenu/PagedTabMenuHeader.h"

#include <algorithm>

#include "UI/BaseButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

// The resting colour has to be read before the highlight is painted, or Dehighlight would return
// to the highlight. Every tab therefore wakes highlighted until it is told otherwise.
void PagedTabMenuHeader::Awake() {
    canvasGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
    if (Engine::Image* image = bg.Get()) initialColor = image->color;
    HightlightNow();
}

void PagedTabMenuHeader::Hightlight() {
    TintTo(highlightColor);
}

void PagedTabMenuHeader::Dehighlight() {
    TintTo(initialColor);
}

void PagedTabMenuHeader::TintTo(const Engine::Color& color) {
    // Stops the tint still running under this header's id, so two tweens never pull the same
    // colour in different directions.
    Engine::Tweens::Kill(this);
    Engine::Image* image = bg.Get();
    if (!image) return;
    // The tween keeps a weak handle, since the image may be destroyed before the 0.1 s are over.
    Engine::Weak<Engine::Image> weak(image);
    Engine::ColorTo([weak] { return weak ? weak->color : Engine::Color{}; },
                    [weak](const Engine::Color& c) {
                        if (weak) weak->color = c;
                    },
                    color, 0.1f)
        .SetId(this)
        .SetLink(gameObject())
        .SetUpdate(true);
}

void PagedTabMenuHeader::HightlightNow() {
    if (Engine::Image* image = bg.Get()) image->color = highlightColor;
}

void PagedTabMenuHeader::ShowShopIndicator() {
    if (Engine::GameObject* o = shopIndicator.Get()) o->SetActive(true);
}

void PagedTabMenuHeader::HideShopIndicator() {
    if (Engine::GameObject* o = shopIndicator.Get()) o->SetActive(false);
}

// Undoes the fading only; the tint and the badge stay as they are.
void PagedTabMenuHeader::ResetAppearance() {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = true;
        group->alpha = 1.f;
    }
}

void PagedTabMenuHeader::ChangeAlphaWithScrollRect(float p, int headerNumber, int menusCount,
                                                   int numOfVisibleMenus) {
    ChangeAlpha(p, headerNumber, menusCount, numOfVisibleMenus, 0.2f);
}

void PagedTabMenuHeader::ChangeAlphaWithScrollRectNow(float p, int headerNumber, int menusCount,
                                                      int numOfVisibleMenus) {
    ChangeAlpha(p, headerNumber, menusCount, numOfVisibleMenus, 1.f);
}

void PagedTabMenuHeader::ChangeAlpha(float p, int headerNumber, int menusCount, int numOfVisibleMenus,
                                     float smoothing) {
    Engine::CanvasGroup* group = canvasGroup.Get();
    // With a single page the divisions below would be by zero, and there is nothing to fade
    // towards.
    if (menusCount <= 1 || !group) return;
    // a is the scroll position at which this tab's page is current, b the scroll distance over
    // which the tab fades out. For tab 2 of 5 with 1 visible neighbour, a = 0.25 and b = 0.5.
    // numOfVisibleMenus must not be negative, so that b stays above zero.
    const float a = float(headerNumber - 1) / float(menusCount - 1);
    const float b = float(numOfVisibleMenus + 1) / float(menusCount - 1);
    // Falls linearly on both sides of a. With a = 0.25 and b = 0.5, p = 0.25 gives 1, p = 0.5
    // gives 0.5 and p = 0.75 gives 0. The clamp keeps the result within 0..1 when p runs past
    // either end.
    const float target =
        a >= p ? (std::clamp(p, a - b, a) - (a - b)) / b : 1.f - (std::clamp(p, a, a + b) - a) / b;
    // Follows the target, not the eased alpha, so taps switch on or off at once while the fade is
    // still catching up.
    group->interactable = target > 0.1f;
    // With 0.2, an alpha of 1 heading for 0 goes to 0.8, then 0.64; with 1 it lands on the target
    // in one call.
    group->alpha += (target - group->alpha) * smoothing;
}

// Looked up on first use and again whenever the weak handle is empty.
Engine::RectTransform* PagedTabMenuHeader::RectTransform() {
    if (!rectTransform_) rectTransform_ = gameObject()->GetComponent<Engine::RectTransform>();
    return rectTransform_.Get();
}

void PagedTabMenuHeader::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(text);
    map.Remap(button);
    map.Remap(shopIndicator);
    map.Remap(bg);
    map.Remap(canvasGroup);
    // The cached handle is dropped instead of remapped; the next RectTransform call finds this
    // object's own.
    rectTransform_.Reset();
}

}  // namespace Vorplex
