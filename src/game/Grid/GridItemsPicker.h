#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {
class ICameraManager;
class IInputController;
}  // namespace Vorplex

namespace Vorplex::Grid {

class Cell;
class CellItem;
class Grid;

// Owns the item being dragged: picks it from under the pointer, makes it follow the finger above the
// grid plane, colours the footprint under it and reports the pick and the drop. What a drop means is
// decided by its listeners.
class GridItemsPicker : public Engine::Component {
    ENGINE_COMPONENT(GridItemsPicker)

    GridItemsPicker();

    static constexpr float kPickRadius = 0.4f;
    static constexpr float kPickDistance = 128.f;
    static constexpr float kFollowScale = 0.65f;

    std::uint32_t itemsLayer = 0xffffffffu;
    // Height of the dragged item above the grid plane, along the grid's up direction.
    float pickedItemOffset = 1.f;
    // The per-frame follow factor is (1 - responsiveness) * 0.65, clamped to 0..1.
    float responsiveness = 0.1f;

    Engine::Event<CellItem*> OnItemPicked;
    // (item, origin cell of the footprint under the pointer, fits). The item still counts as picked while
    // the listeners run.
    Engine::Event<CellItem*, Cell*, bool> OnItemDropped;

    Vorplex::Grid::Grid* Grid() const { return grid.Get(); }
    void SetGrid(Vorplex::Grid::Grid* value);
    CellItem* PickedItem() const { return pickedItem.Get(); }
    bool IsItemPicked() const { return isItemPicked; }
    bool IsFits() const { return isFits; }
    // The footprint under the dragged item, origin first.
    const std::vector<Engine::Weak<Cell>>& CurrentOverlappingCells() const { return currentOverlappingCells; }

    void Construct(ICameraManager* cameraManager_, IInputController* inputController_);

    bool TryToPickItem();
    void PickItem(CellItem* item);
    void DropItem();
    // Once a frame, from the assembling system. Allocates nothing while the footprint stays the same.
    void TryToDetectOverlappingCells();
    // The grid cell nearest to the pointer's point on the grid plane.
    Cell* GetClosestCell() const;
    bool IsPicked(const CellItem* item) const;
    bool DetectItem(CellItem*& item) const;
    // One step of following the finger.
    void SnapPickedItem();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    // Where the camera ray through the pointer meets the grid plane; zero without camera, input or grid.
    Engine::Vector3 PointerPlanePoint() const;
    bool IsCurrentFootprint(const std::vector<Cell*>& cells) const;

    Engine::Weak<Vorplex::Grid::Grid> grid;
    ICameraManager* cameraManager = nullptr;
    IInputController* inputController = nullptr;
    Engine::Weak<CellItem> pickedItem;
    bool isItemPicked = false;
    bool isFits = false;
    std::vector<Engine::Weak<Cell>> currentOverlappingCells;
    // Refilled by every detection; kept so the per-frame drag allocates nothing.
    std::vector<Cell*> footprint;
};

}  // namespace Vorplex::Grid
