/*
 * Decides from the surrounding cells whether the carried part is active. CheckConnection tries the
 * rules, and Connects walks each target's path and compares the type of the item found there. The
 * result reflects the grid at the moment of the call, so the check has to run again after parts
 * move.
 */
#include "AssemblingSystem/PartCellItem.h"

#include "AssemblingSystem/Part.h"
#include "AssemblingSystem/PartFlippable.h"
#include "Grid/Cell.h"
#include "Shop/ShopItem.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex::AssemlblingSystem {

void PartCellItem::SetPart(AssemlblingSystem::Part* value) {
    part = value;
}

void PartCellItem::SetShopItem(Vorplex::Shop::ShopItem* value) {
    shopItem = value;
}

std::optional<PartCellItem::Type> PartCellItem::ItemType() const {
    const Vorplex::Shop::ShopItem* card = shopItem.Get();
    if (!card || !card->Data()) return std::nullopt;
    return card->Data()->ItemType();
}

bool PartCellItem::Connects(const ConnectionRule& rule) const {
    for (const ConnectionRule::Target& target : rule.targets) {
        const Vorplex::Grid::Cell* cell = target.pathFromOriginToTheCell.GetFinalCell(Cell());
        // A single missing or free cell fails the whole rule, since every target must be met.
        if (!cell || cell->IsFree()) return false;
        const auto* neighbour = dynamic_cast<const PartCellItem*>(cell->Child());
        // A neighbour without a card has no type, and an empty optional equals no type, so it
        // never meets a target.
        if (!neighbour || neighbour->ItemType() != target.targetPartType) return false;
    }
    return true;
}

void PartCellItem::CheckConnection() {
    AssemlblingSystem::Part* carried = part.Get();
    if (!carried) return;
    if (connectionRules.empty()) {
        carried->Activate();
        return;
    }
    for (const ConnectionRule& rule : connectionRules) {
        if (!Connects(rule)) continue;
        carried->Activate();
        if (auto* flippable = dynamic_cast<PartFlippable*>(carried)) {
            if (rule.isLeft)
                flippable->SetLeft();
            else
                flippable->SetRight();
        }
        return;
    }
    carried->Deactivate();
}

void PartCellItem::RemapReferences(const Engine::CloneMap& map) {
    CellItem::RemapReferences(map);
    map.Remap(part);
}

}  // namespace Vorplex::AssemlblingSystem
