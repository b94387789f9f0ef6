#pragma once

#include <optional>
#include <vector>

#include "Grid/CellItem.h"
#include "Grid/ShapeData.h"
#include "Shop/ShopItemData.h"
#include "engine/scene/Object.h"

namespace Vorplex::Shop {
class ShopItem;
}

namespace Vorplex::AssemlblingSystem {

class Part;

// The grid item of a robot part: it carries the part below it, knows the shop card it came from (its type,
// and where it goes back to) and decides by its connection rules whether the part is connected.
class PartCellItem : public Vorplex::Grid::CellItem {
    ENGINE_COMPONENT(PartCellItem)

    using Type = Vorplex::Shop::ShopItemData::Type;

    // When the part counts as connected: every target is met. A rule without targets always connects.
    struct ConnectionRule {
        // A part of the given type on the cell reached by walking the path from the item's origin cell.
        struct Target {
            Vorplex::Grid::ShapeData::Path pathFromOriginToTheCell;
            Type targetPartType = Type::Head;
        };

        std::vector<Target> targets;
        // The side a flippable part faces when this rule connects it.
        bool isLeft = false;
    };

    PartCellItem() = default;

    // Tried in order; the first that connects decides. None: the part is always active.
    std::vector<ConnectionRule> connectionRules;

    // Set on the template.
    AssemlblingSystem::Part* Part() const { return part.Get(); }
    void SetPart(AssemlblingSystem::Part* value);
    // The card the item came from; set when the item is created.
    Vorplex::Shop::ShopItem* ShopItem() const { return shopItem.Get(); }
    void SetShopItem(Vorplex::Shop::ShopItem* value);
    // The type of the card's data; none without a card.
    std::optional<Type> ItemType() const;
    // Pulled out of the shop and not dropped yet.
    bool IsRecentlyBought() const { return isRecentlyBought; }
    void MarkAsRecentlyBought() { isRecentlyBought = true; }
    void RemoveRecentlyBoughtMark() { isRecentlyBought = false; }

    // Activates the part when it has no rules or a rule connects (a flippable part then faces the rule's
    // side); deactivates it otherwise, keeping its side.
    void CheckConnection();
    bool Connects(const ConnectionRule& rule) const;

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Weak<AssemlblingSystem::Part> part;
    Engine::Weak<Vorplex::Shop::ShopItem> shopItem;
    bool isRecentlyBought = false;
};

}  // namespace Vorplex::AssemlblingSystem
