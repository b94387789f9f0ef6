/*
 * Answers questions about a set of cells by scanning weak references in array order, and passes
 * lock, unlock and currency calls on to the groups. Awake hands out the currency service and fixes
 * the drag plane. Between OnEnable and OnDisable the class-wide events of cells and groups are
 * filtered down to this grid's own OnChange. Entries whose object is gone are skipped by the
 * counts and the group loops, so array positions stay stable.
 */
#include "Grid/Grid.h"

#include <stdexcept>
#include <string>

#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Utilities/Utilities.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex::Grid {

// The subscription tokens are left at zero: with copied ones, disabling the copy would unsubscribe
// the original. The cell and group lists still point at the original's objects until
// RemapReferences runs.
Grid::Grid(const Grid& other)
    : Engine::Component(other), cellsGroups(other.cellsGroups), cells(other.cells), plane(other.plane) {}

void Grid::Awake() {
    ICurrencyController* currency = nullptr;
    if (ServicesLocator* locator = ServicesLocator::Instance();
        locator && locator->HasService<ICurrencyController>())
        currency = locator->GetService<ICurrencyController>();
    Construct(currency);

    const Engine::Transform* t = transform();
    const Engine::Vector3 up = t->up();
    const float length = up.Magnitude();
    // A near-zero up vector, as from a collapsed scale, gives a zero normal instead of a division
    // by almost nothing.
    plane.normal = length > 1e-5f ? up / length : Engine::Vector3::Zero();
    // Points p on the plane satisfy dot(normal, p) + distance = 0: a grid at (0, 2, 0) with up (0,
    // 1, 0) gets distance -2.
    plane.distance = -Engine::Vector3::Dot(plane.normal, t->position());

    for (const auto& group : cellsGroups)
        if (CellsGroup* g = group.Get()) g->Initialize();
}

void Grid::OnEnable() {
    // The events are class-wide: every grid hears every cell and group, so each keeps only its own.
    cellChangeToken = Cell::OnChange.Subscribe([this](Cell* cell) {
        if (Contains(cell)) OnChange.Raise();
    });
    groupChangeToken = CellsGroup::OnChange.Subscribe([this](CellsGroup* group) {
        if (Contains(group)) OnChange.Raise();
    });
}

void Grid::OnDisable() {
    Cell::OnChange.Unsubscribe(cellChangeToken);
    CellsGroup::OnChange.Unsubscribe(groupChangeToken);
    cellChangeToken = 0;
    groupChangeToken = 0;
}

// Together with FreeCellsCount this can come to less than cells.size(), as dead references count
// in neither.
int Grid::BusyCellsCount() const {
    int count = 0;
    for (const auto& weak : cells)
        if (const Cell* cell = weak.Get(); cell && !cell->IsFree()) ++count;
    return count;
}

int Grid::FreeCellsCount() const {
    int count = 0;
    for (const auto& weak : cells)
        if (const Cell* cell = weak.Get(); cell && cell->IsFree()) ++count;
    return count;
}

// The scratch list is shared by all calls on this grid, so const does not make concurrent calls
// possible.
Cell* Grid::GetClosestCell(const Engine::Vector3& position) const {
    // clear() keeps the capacity, so after the first call this allocates nothing.
    closestScratch.clear();
    for (const auto& weak : cells) closestScratch.push_back(weak.Get());
    return Utilities::FindClosest(closestScratch, position);
}

// Zero also stands for "no cell", so a caller that must tell the two apart needs GetClosestCell.
Engine::Vector3 Grid::GetClosestPoint(const Engine::Vector3& position) const {
    const Cell* cell = GetClosestCell(position);
    return cell ? cell->Position() : Engine::Vector3::Zero();
}

Cell* Grid::GetCell(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size())
        throw std::out_of_range("Grid::GetCell: index " + std::to_string(index) + " outside " +
                                std::to_string(cells.size()) + " cells");
    // A valid index can still give null when the cell's object is gone.
    return cells[static_cast<std::size_t>(index)].Get();
}

int Grid::GetIndex(const Cell* cell) const {
    if (!cell) return -1;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].Get() == cell) return static_cast<int>(i);
    return -1;
}

bool Grid::Contains(const CellsGroup* group) const {
    if (!group) return false;
    for (const auto& weak : cellsGroups)
        if (weak.Get() == group) return true;
    return false;
}

Cell* Grid::GetFreeCell() const {
    for (const auto& weak : cells)
        if (Cell* cell = weak.Get(); cell && cell->IsFree()) return cell;
    return nullptr;
}

CellsGroup* Grid::GetCellsGroup(int id) const {
    for (const auto& weak : cellsGroups)
        if (CellsGroup* group = weak.Get(); group && group->Id() == id) return group;
    return nullptr;
}

void Grid::UnlockAllCellsGroups() {
    for (const auto& weak : cellsGroups)
        if (CellsGroup* group = weak.Get()) group->Unlock();
}

void Grid::LockAllCellsGroups() {
    for (const auto& weak : cellsGroups)
        if (CellsGroup* group = weak.Get()) group->Lock();
}

// Only ever unlocks: a group whose id is not listed keeps its present state, so any locking has to
// come before this call. An id listed twice unlocks its group once, because of the break.
void Grid::InitializeCellGroups(const std::vector<int>& saveData) {
    for (const auto& weak : cellsGroups) {
        CellsGroup* group = weak.Get();
        if (!group) continue;
        for (int id : saveData) {
            if (group->Id() == id) {
                group->Unlock();
                break;
            }
        }
    }
}

// A group starts with isLocked false, so one that was never locked is listed as well.
std::vector<int> Grid::CreateSaveData() const {
    std::vector<int> ids;
    for (const auto& weak : cellsGroups)
        if (const CellsGroup* group = weak.Get(); group && !group->IsLocked()) ids.push_back(group->Id());
    return ids;
}

void Grid::Clear() {
    // The test comes before the decrement, so the unsigned index never wraps in the body: three
    // cells give 2, 1, 0, and an empty list gives no pass.
    for (std::size_t i = cells.size(); i-- > 0;) {
        const Cell* cell = cells[i].Get();
        if (!cell || cell->IsFree()) continue;
        if (CellItem* item = cell->Child()) Engine::Destroy(item->gameObject());
    }
}

void Grid::Construct(ICurrencyController* currencyController) {
    for (const auto& weak : cellsGroups)
        if (CellsGroup* group = weak.Get()) group->Construct(currencyController);
}

void Grid::RemapReferences(const Engine::CloneMap& map) {
    map.RemapAll(cells);
    map.RemapAll(cellsGroups);
}

}  // namespace Vorplex::Grid
