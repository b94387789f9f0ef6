#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PagedTabMenu/PagedTabMenu.h"
#include "Shop/ShopItemData.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {
class ICurrencyController;
}  // namespace Vorplex

namespace Vorplex::Shop {

class ShopItem;

// The panel of part cards under the grid: a paged tab menu with a page per part type, cards made from
// one template, and a marker on each tab while something on its page can be bought. Takes the currency
// service from the services locator when it is created and refreshes the markers on every gold change
// while enabled.
class Shop : public Engine::Component {
    ENGINE_COMPONENT(Shop)

    Shop() = default;

    // Template of every card.
    Engine::Weak<ShopItem> shopItemPrefab;

    Vorplex::PagedTabMenu* PagedTabMenu() const { return pagedTabMenu_.Get(); }
    void SetPagedTabMenu(Vorplex::PagedTabMenu* menu) { pagedTabMenu_ = menu; }
    // Every card made, in creation order.
    const std::vector<Engine::Weak<ShopItem>>& CurrentItems() const { return currentItems_; }

    void Construct(ICurrencyController* currencyController);

    // A card for `data` on page `menuIndex` (from 0), under the page's second child. A page index
    // outside the menu, or a page without that child, throws std::out_of_range.
    ShopItem* CreateItem(std::shared_ptr<const ShopItemData> data, int menuIndex);
    // A piece back from the grid: one more on the card, if the card is this shop's.
    void AddItemBack(ShopItem* shopItem);
    // The first card of that part kind; none if there is none.
    ShopItem* GetShopItem(int id) const;
    // Each tab shows its marker while a card on its page can be bought.
    void UpdateShopMenusIndicators();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenToGold();

    Engine::Weak<Vorplex::PagedTabMenu> pagedTabMenu_;
    ICurrencyController* currencyController = nullptr;
    std::vector<Engine::Weak<ShopItem>> currentItems_;
    Engine::Subscription<std::uint64_t> goldListener_;
};

}  // namespace Vorplex::Shop
