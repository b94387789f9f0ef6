/*
 * Hides a set of graphics under a fading overlay and keeps a weak list of the items reported
 * inside the area. Show activates the object, blanks the covered graphics and fades the group in;
 * Hide fades it out and ends in Gone, which deactivates the object and restores the graphics.
 * Group fades carry this as their id, while graphic fades are killed through the graphic, so
 * either direction can cut off the other.
 */
#include "Grid/SellArea.h"

#include <algorithm>

#include "Grid/CellItem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Vorplex::Grid {

SellArea::SellArea(const SellArea& other)
    : Engine::Component(other),
      canvasGroup(other.canvasGroup),
      fadeDuration(other.fadeDuration),
      covered(other.covered) {}

void SellArea::OnEnable() {
    destroyedToken = CellItem::OnDestroyed.Subscribe([this](CellItem* item) { RemoveItem(item); });
}

void SellArea::OnDisable() {
    CellItem::OnDestroyed.Unsubscribe(destroyedToken);
    destroyedToken = 0;
}

void SellArea::OnDestroy() {
    Engine::Tweens::Kill(this);
    for (const Covered& c : covered)
        if (Engine::Graphic* graphic = c.graphic.Get()) Engine::Tweens::Kill(graphic);
}

void SellArea::AddCovered(Engine::Graphic* graphic) {
    if (!graphic) return;
    // The opacity to restore is read here, so the graphic should be at its resting value: 0.6 now
    // means 0 under Cover and 0.6 again after Uncover.
    covered.push_back({Engine::Weak<Engine::Graphic>(graphic), graphic->color.a});
}

void SellArea::Cover() {
    for (const Covered& c : covered) {
        Engine::Graphic* graphic = c.graphic.Get();
        if (!graphic) continue;
        // A fade left from Uncover would lift the alpha again after the zero below.
        Engine::Tweens::Kill(graphic);
        graphic->color.a = 0.f;
    }
}

void SellArea::Uncover(float duration) {
    for (const Covered& c : covered) {
        Engine::Graphic* graphic = c.graphic.Get();
        if (!graphic) continue;
        Engine::Tweens::Kill(graphic);
        if (duration <= 0.f) {
            graphic->color.a = c.alpha;
            continue;
        }
        Engine::FadeTo(*graphic, c.alpha, duration);
    }
}

void SellArea::Show() {
    gameObject()->SetActive(true);
    // A Hide fade still running would end in Gone and deactivate the area just shown.
    Engine::Tweens::Kill(this);
    Cover();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) Engine::FadeTo(*group, 1.f, fadeDuration).SetId(this);
}

void SellArea::Hide() {
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        HideNow();
        return;
    }
    // With the defaults the covered graphics stay at zero for 0.5 s, then return over 0.2 s.
    Engine::FadeTo(*group, 0.f, fadeDuration).SetId(this).OnComplete([this] { Gone(kUncoverSeconds); });
}

void SellArea::HideNow() {
    Gone(0.f);
}

void SellArea::Gone(float uncoverSeconds) {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
    gameObject()->SetActive(false);
    Uncover(uncoverSeconds);
}

void SellArea::AddItem(CellItem* item) {
    if (!item || IsInSellArea(item)) return;
    // Items destroyed while the area was hidden (and not listening) leave empty entries behind.
    std::erase_if(items, [](const auto& weak) { return !weak; });
    items.emplace_back(item);
}

void SellArea::RemoveItem(CellItem* item) {
    // An expired entry also yields null, so a null item would match it below.
    if (!item) return;
    auto it =
        std::find_if(items.begin(), items.end(), [item](const auto& weak) { return weak.Get() == item; });
    if (it != items.end()) items.erase(it);
}

bool SellArea::IsInSellArea(const CellItem* item) const {
    if (!item) return false;
    return std::any_of(items.begin(), items.end(), [item](const auto& weak) { return weak.Get() == item; });
}

void SellArea::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
    for (Covered& c : covered) map.Remap(c.graphic);
}

}  // namespace Vorplex::Grid
