#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Grid/Cell.h"
#include "Grid/CellItem.h"
#include "Grid/CellsGroup.h"
#include "Models/CameraAgent.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {
class ICurrencyController;
}

namespace Vorplex::Grid {

// The assembly grid: its cells (a cell's position in Cells is its index in the stored assembly record
// and for the tutorial), its lockable groups and the plane items are dragged over.
class Grid : public Engine::Component {
    ENGINE_COMPONENT(Grid)

    Grid() = default;
    // A copy listens to nothing until it is enabled itself.
    Grid(const Grid& other);

    std::vector<Engine::Weak<CellsGroup>> cellsGroups;

    // Raised when a cell or a cells group of this grid changes.
    Engine::Event<> OnChange;

    const std::vector<Engine::Weak<Cell>>& Cells() const { return cells; }
    void SetCells(std::vector<Engine::Weak<Cell>> value) { cells = std::move(value); }
    // Through the grid object's position, normal along its up direction; set when the grid wakes.
    const Vorplex::Plane& Plane() const { return plane; }

    int BusyCellsCount() const;
    int FreeCellsCount() const;
    bool IsFree() const { return FreeCellsCount() > 0; }

    // Nearest by squared distance, the earlier cell on a tie; none without cells. Allocates nothing.
    Cell* GetClosestCell(const Engine::Vector3& position) const;
    Engine::Vector3 GetClosestPoint(const Engine::Vector3& position) const;
    // Throws std::out_of_range outside 0 <= index < number of cells.
    Cell* GetCell(int index) const;
    // -1 when the cell is not one of this grid's.
    int GetIndex(const Cell* cell) const;
    bool Contains(const Cell* cell) const { return GetIndex(cell) >= 0; }
    bool Contains(const CellsGroup* group) const;
    Cell* GetFreeCell() const;

    CellsGroup* GetCellsGroup(int id) const;
    void UnlockAllCellsGroups();
    void LockAllCellsGroups();
    // Unlocks the groups whose ids are listed.
    void InitializeCellGroups(const std::vector<int>& saveData);
    // The ids of the unlocked groups, in array order.
    std::vector<int> CreateSaveData() const;

    // Destroys the items on the cells, last cell first. The cells keep their Child until the objects go.
    void Clear();

    // Over the occupied cells in array order; a multi-cell item is met once per cell it covers.
    template <typename T>
    T* GetItem() const {
        for (const auto& weak : cells)
            if (const Cell* cell = weak.Get(); cell && !cell->IsFree())
                if (T* item = dynamic_cast<T*>(cell->Child())) return item;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetItems() const {
        std::vector<T*> items;
        for (const auto& weak : cells)
            if (const Cell* cell = weak.Get(); cell && !cell->IsFree())
                if (T* item = dynamic_cast<T*>(cell->Child())) items.push_back(item);
        return items;
    }
    template <typename T>
    int GetItemsCount() const {
        int count = 0;
        for (const auto& weak : cells)
            if (const Cell* cell = weak.Get(); cell && !cell->IsFree())
                if (dynamic_cast<T*>(cell->Child())) ++count;
        return count;
    }

    // Hands the currency service to every cells group.
    void Construct(ICurrencyController* currencyController);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::Weak<Cell>> cells;
    Vorplex::Plane plane;
    Engine::EventToken cellChangeToken = 0;
    Engine::EventToken groupChangeToken = 0;
    // Reused by GetClosestCell so the per-frame footprint search allocates nothing.
    mutable std::vector<Cell*> closestScratch;
};

}  // namespace Vorplex::Grid
