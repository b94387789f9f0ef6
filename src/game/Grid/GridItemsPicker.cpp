#include "Grid/GridItemsPicker.h"

#include <algorithm>

#include "Grid/Cell.h"
#include "Grid/CellItem.h"
#include "Grid/Grid.h"
#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/InputController/IInputController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex::Grid {

GridItemsPicker::GridItemsPicker() {
    UseCallbacks(Engine::kUpdate);
}

void GridItemsPicker::SetGrid(Vorplex::Grid::Grid* value) {
    grid = value;
}

void GridItemsPicker::Construct(ICameraManager* cameraManager_, IInputController* inputController_) {
    cameraManager = cameraManager_;
    inputController = inputController_;
}

void GridItemsPicker::Start() {
    ServicesLocator* locator = ServicesLocator::Instance();
    if (!locator) return;
    if (locator->HasService<ICameraManager>()) cameraManager = locator->GetService<ICameraManager>();
    if (locator->HasService<IInputController>()) inputController = locator->GetService<IInputController>();
}

void GridItemsPicker::Update() {
    if (isItemPicked) SnapPickedItem();
}

bool GridItemsPicker::TryToPickItem() {
    if (isItemPicked) return false;
    CellItem* item = nullptr;
    if (!DetectItem(item)) return false;
    PickItem(item);
    return true;
}

bool GridItemsPicker::DetectItem(CellItem*& item) const {
    item = nullptr;
    const CameraAgent* camera = cameraManager ? cameraManager->Camera() : nullptr;
    if (!camera || !inputController) return false;
    // Where the finger went down: a quick flick off a part, pressed and moved within one frame, takes the
    // part pressed, not the neighbour the finger has reached.
    const Engine::Ray ray = camera->GetScreenPointerRay(inputController->PointerPressPosition());
    Engine::RaycastHit hit;
    // The finger's own ray first: it meets the part drawn under the finger, the front one where parts
    // touch. The fat sphere, which can graze a neighbour first, only forgives a press just beside a part.
    if (!Engine::Physics::Raycast(ray.origin, ray.direction, kPickDistance, itemsLayer, &hit) &&
        !Engine::Physics::SphereCast(ray.origin, kPickRadius, ray.direction, kPickDistance, itemsLayer, &hit))
        return false;
    // A collider of a body reports the body's object, where the item sits.
    Engine::GameObject* object = hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider->gameObject();
    item = object ? object->GetComponent<CellItem>() : nullptr;
    return item != nullptr;
}

void GridItemsPicker::PickItem(CellItem* item) {
    if (!item) return;
    if (CellItem* held = pickedItem.Get(); held && held != item) held->DrawOverTheUi(false);
    pickedItem = item;
    isItemPicked = true;
    item->DrawOverTheUi(true);
    // The item keeps its cells while it is dragged; only its moves stop.
    item->Stop();
    item->Popup();
    OnItemPicked.Raise(item);
}

void GridItemsPicker::DropItem() {
    if (!isItemPicked) return;
    for (const auto& weak : currentOverlappingCells)
        if (Cell* cell = weak.Get()) cell->Dehighlight();
    Cell* target = currentOverlappingCells.empty() ? nullptr : currentOverlappingCells.front().Get();
    const Engine::Weak<CellItem> dropped = pickedItem;
    OnItemDropped.Raise(pickedItem.Get(), target, isFits);
    // One sent on its way (back to its cell, onto a new one) stays over the panels until it gets there.
    if (CellItem* item = dropped.Get(); item && !item->IsMoving()) item->DrawOverTheUi(false);
    pickedItem.Reset();
    isItemPicked = false;
    currentOverlappingCells.clear();
}

bool GridItemsPicker::IsCurrentFootprint(const std::vector<Cell*>& cells) const {
    if (cells.size() != currentOverlappingCells.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (currentOverlappingCells[i].Get() != cells[i]) return false;
    return true;
}

void GridItemsPicker::TryToDetectOverlappingCells() {
    CellItem* item = pickedItem.Get();
    if (!isItemPicked || !item) return;
    // Over the sell area the drop sends the item back to the shop: no cell may look as if it would take it.
    if (item->IsInSellArea()) {
        for (const auto& weak : currentOverlappingCells)
            if (Cell* cell = weak.Get()) cell->Dehighlight();
        currentOverlappingCells.clear();
        isFits = false;
        return;
    }
    const bool ok = item->CanFit(GetClosestCell(), footprint);
    if (IsCurrentFootprint(footprint)) return;

    for (const auto& weak : currentOverlappingCells)
        if (Cell* cell = weak.Get()) cell->Dehighlight();
    // clear() keeps the capacity; the weak references share their objects' handles, nothing is allocated
    // once the list has grown to the largest footprint.
    currentOverlappingCells.clear();
    for (Cell* cell : footprint) currentOverlappingCells.emplace_back(cell);

    if (!ok) {
        for (Cell* cell : footprint) cell->HightlightFailure();
        isFits = false;
        return;
    }
    bool fits = true;
    for (Cell* cell : footprint) {
        // The item can always go back onto the cells it already holds.
        if (cell->IsFree() || cell == item->Cell() || item->OccupiesCell(cell)) {
            cell->HightlightSuccess();
        } else {
            cell->HightlightFailure();
            fits = false;
        }
    }
    isFits = fits;
}

Engine::Vector3 GridItemsPicker::PointerPlanePoint() const {
    const CameraAgent* camera = cameraManager ? cameraManager->Camera() : nullptr;
    const Vorplex::Grid::Grid* g = grid.Get();
    if (!camera || !inputController || !g) return Engine::Vector3::Zero();
    return camera->GetPlanePoint(g->Plane(), inputController->PointerPosition());
}

Cell* GridItemsPicker::GetClosestCell() const {
    const Vorplex::Grid::Grid* g = grid.Get();
    return g ? g->GetClosestCell(PointerPlanePoint()) : nullptr;
}

bool GridItemsPicker::IsPicked(const CellItem* item) const {
    return isItemPicked && item && pickedItem.Get() == item;
}

void GridItemsPicker::SnapPickedItem() {
    CellItem* item = pickedItem.Get();
    const Vorplex::Grid::Grid* g = grid.Get();
    if (!item || !g) return;
    const Engine::Vector3 target = PointerPlanePoint() + g->transform()->up() * pickedItemOffset;
    // Applied once a frame, so the catch-up speed depends on the frame rate.
    item->MoveTo(target, std::clamp((1.f - responsiveness) * kFollowScale, 0.f, 1.f));
}

void GridItemsPicker::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(grid);
    map.Remap(pickedItem);
    map.RemapAll(currentOverlappingCells);
}

}  // namespace Vorplex::Grid
