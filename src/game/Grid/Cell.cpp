/*
 * Keeps a grid square's occupant and background colour up to date. Attach writes both sides of the
 * link, the cell's child and the item's cell, while SetChild and Detach touch the cell's side
 * alone. Colour changes end the running tween on the renderer first, whether they fade (TweenBgTo)
 * or apply at once (DehighlightNow).
 */
#include "Grid/Cell.h"

#include "Grid/CellItem.h"
#include "Grid/Grid.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Vorplex::Grid {

Engine::Event<Cell*> Cell::OnChange;

void Cell::SetGrid(Vorplex::Grid::Grid* value) {
    grid = value;
}

void Cell::SetChild(CellItem* item) {
    child = item;
}

Engine::Vector3 Cell::Position() const {
    return transform()->position();
}

void Cell::Attach(CellItem* item) {
    if (!item) return;
    // Leaving the old cell comes before taking this one: when the item is attached again to the
    // cell it already has, a later Detach would wipe the new link.
    if (Cell* previous = item->Cell()) previous->Detach();
    item->SetCell(this);
    child = item;
    Engine::Transform* itemTransform = item->transform();
    itemTransform->SetParent(transform(), true);
    itemTransform->SetLocalPosition(Engine::Vector3::Zero());
    OnChange.Raise(this);
}

void Cell::DestroyChild() {
    if (CellItem* item = Child()) Engine::Destroy(item->gameObject());
    child.Reset();
}

// The occupant stays; locking changes the flag and the resting colour, which is why the flag is
// set before the recolouring.
void Cell::Lock() {
    isLocked = true;
    DehighlightNow();
}

void Cell::Unlock() {
    isLocked = false;
    DehighlightNow();
}

void Cell::HightlightSuccess() {
    TweenBgTo(successHighlightColor);
}

void Cell::HightlightFailure() {
    TweenBgTo(failureHighlightColor);
}

void Cell::Dehighlight() {
    TweenBgTo(InitialBgColor());
}

void Cell::DehighlightNow() {
    Engine::SpriteRenderer* sprite = bg.Get();
    if (!sprite) return;
    // A fade still running would go on writing its own colour over the one set here.
    Engine::Tweens::Kill(sprite);
    sprite->color = InitialBgColor();
}

void Cell::TweenBgTo(const Engine::Color& color) {
    Engine::SpriteRenderer* sprite = bg.Get();
    if (!sprite) return;
    // The renderer is the id, so any newer colour change on this cell replaces the running one.
    Engine::Tweens::Kill(sprite);
    Engine::ColorTo([sprite] { return sprite->color; },
                    [sprite](const Engine::Color& c) { sprite->color = c; }, color, kHighlightDuration)
        .SetId(sprite)
        .SetLink(sprite);
}

Cell* Cell::GetSibling(const Engine::Vector3& point) const {
    Vorplex::Grid::Grid* owner = grid.Get();
    if (!owner) return nullptr;
    const Engine::Vector3 from = Position();
    // Just the direction counts, not how far away the point is: from a cell at (0, 0, 0), points
    // at (1, 0, 0) and (50, 0, 0) both probe (2, 0, 0).
    const Engine::Vector3 direction = (point - from).Normalized();
    Cell* closest = owner->GetClosestCell(from + direction * 2.f);
    return closest == this ? nullptr : closest;
}

void Cell::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(bg);
    map.Remap(grid);
    map.Remap(upSibling);
    map.Remap(rightSibling);
    map.Remap(downSibling);
    map.Remap(leftSibling);
    map.Remap(child);
}

}  // namespace Vorplex::Grid
