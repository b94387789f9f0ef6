#include "Grid/SellArea.h"

#include <algorithm>

#include "Grid/CellItem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex::Grid {

SellArea::SellArea(const SellArea& other)
    : Engine::Component(other), canvasGroup(other.canvasGroup), fadeDuration(other.fadeDuration) {}

void SellArea::OnEnable() {
    destroyedToken = CellItem::OnDestroyed.Subscribe([this](CellItem* item) { RemoveItem(item); });
}

void SellArea::OnDisable() {
    CellItem::OnDestroyed.Unsubscribe(destroyedToken);
    destroyedToken = 0;
}

void SellArea::OnDestroy() {
    Engine::Tweens::Kill(this);
}

void SellArea::Show() {
    gameObject()->SetActive(true);
    Engine::Tweens::Kill(this);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) Engine::FadeTo(*group, 1.f, fadeDuration).SetId(this);
}

void SellArea::Hide() {
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        HideNow();
        return;
    }
    Engine::FadeTo(*group, 0.f, fadeDuration).SetId(this).OnComplete([this] { HideNow(); });
}

void SellArea::HideNow() {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
    gameObject()->SetActive(false);
}

void SellArea::AddItem(CellItem* item) {
    if (!item || IsInSellArea(item)) return;
    // Items destroyed while the area was hidden (and not listening) leave empty entries behind.
    std::erase_if(items, [](const auto& weak) { return !weak; });
    items.emplace_back(item);
}

void SellArea::RemoveItem(CellItem* item) {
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
}

}  // namespace Vorplex::Grid
