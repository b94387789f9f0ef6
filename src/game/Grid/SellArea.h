#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
}

namespace Vorplex::Grid {

class CellItem;

// The drop zone beside the grid that sends an item back to the shop. Its object carries a trigger tagged
// "GridSellArea"; items report themselves in and out (CellItem). Shown while an item is dragged.
class SellArea : public Engine::Component {
    ENGINE_COMPONENT(SellArea)

    SellArea() = default;
    // Listeners and the items inside belong to the running area, not to its data.
    SellArea(const SellArea& other);

    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.5f;

    // The items inside the trigger now, without duplicates.
    const std::vector<Engine::Weak<CellItem>>& Items() const { return items; }

    void Show();
    void Hide();
    void HideNow();
    void Initialize() { HideNow(); }

    void AddItem(CellItem* item);
    void RemoveItem(CellItem* item);
    bool IsInSellArea(const CellItem* item) const;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Weak<CellItem>> items;
    Engine::EventToken destroyedToken = 0;
};

}  // namespace Vorplex::Grid
