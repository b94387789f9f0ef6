#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
class Graphic;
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
    // How quickly the covered graphics come back once the overlay is gone.
    static constexpr float kUncoverSeconds = 0.2f;

    // A graphic under the overlay that gives way to it (the shop's hint under the drop label): gone at
    // once when the area shows, back at its opacity now once the overlay has faded out, so that the two
    // never read over each other through a fade.
    void AddCovered(Engine::Graphic* graphic);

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
    struct Covered {
        Engine::Weak<Engine::Graphic> graphic;
        float alpha = 1.f;
    };
    void Cover();
    void Uncover(float duration);
    // Hidden, the covered graphics coming back over uncoverSeconds.
    void Gone(float uncoverSeconds);

    std::vector<Covered> covered;
    std::vector<Engine::Weak<CellItem>> items;
    Engine::EventToken destroyedToken = 0;
};

}  // namespace Vorplex::Grid
