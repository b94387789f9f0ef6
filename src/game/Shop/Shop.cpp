/*
 * Builds shop cards from one template onto the pages of a paged tab menu and marks the tabs whose
 * page holds a card the player can buy. CreateItem hands a new card the gold service and its page,
 * then records it as a weak reference in currentItems_, which the lookups and the marker pass
 * walk. While the component is enabled, a gold change runs UpdateShopMenusIndicators, which asks
 * the cards themselves.
 */
#include "Shop/Shop.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "Infrastructure/ServicesLocator.h"
#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Shop/ShopItem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex::Shop {

namespace {

// A page is a pair of weak references without an identity of its own, so both must resolve to the
// same objects.
bool SamePage(const Vorplex::PagedTabMenu::Menu& a, const Vorplex::PagedTabMenu::Menu& b) {
    return a.menu.Get() == b.menu.Get() && a.header.Get() == b.header.Get();
}

}  // namespace

void Shop::Awake() {
    // Wired by hand (tests, tools) it keeps what it was given.
    if (currencyController) return;
    if (ServicesLocator* locator = ServicesLocator::Instance();
        locator && locator->HasService<ICurrencyController>())
        currencyController = locator->GetService<ICurrencyController>();
}

void Shop::OnEnable() {
    ListenToGold();
}

void Shop::OnDisable() {
    goldListener_.Stop();
}

void Shop::Construct(ICurrencyController* currencyController_) {
    currencyController = currencyController_;
    // When disabled, only the old subscription is dropped here and OnEnable subscribes to the new
    // service later. Cards already made keep the service they were given.
    if (isActiveAndEnabled())
        ListenToGold();
    else
        goldListener_.Stop();
}

void Shop::ListenToGold() {
    goldListener_.Stop();
    if (!currencyController) return;
    goldListener_.Listen(currencyController->Gold().OnChanged,
                         dynamic_cast<const Engine::Object*>(currencyController),
                         [this](std::uint64_t) { UpdateShopMenusIndicators(); });
}

ShopItem* Shop::CreateItem(std::shared_ptr<const ShopItemData> data, int menuIndex) {
    Vorplex::PagedTabMenu* menu = pagedTabMenu_.Get();
    if (!menu) throw std::logic_error("Shop::CreateItem: no paged tab menu");
    if (menuIndex < 0 || std::size_t(menuIndex) >= menu->menus.size())
        throw std::out_of_range("Shop::CreateItem: no page " + std::to_string(menuIndex));
    const Vorplex::PagedTabMenu::Menu page = menu->menus[std::size_t(menuIndex)];
    Engine::RectTransform* content = page.menu.Get();
    // The card goes under child 1, so the page content needs at least two children.
    if (!content || content->gameObject()->childCount() < 2)
        throw std::out_of_range("Shop::CreateItem: page " + std::to_string(menuIndex) +
                                " has no place for cards");
    ShopItem* prefab = shopItemPrefab.Get();
    if (!prefab) throw std::logic_error("Shop::CreateItem: no card template");

    ShopItem* item = Engine::Instantiate(*prefab, &content->gameObject()->GetChild(1)->transform());
    // Construct must precede SetData, which uses the service to follow the gold and to set the buy
    // button's first state.
    item->Construct(currencyController, page);
    item->Initialize();
    item->SetData(std::move(data));
    currentItems_.emplace_back(item);
    return item;
}

void Shop::AddItemBack(ShopItem* shopItem) {
    if (!shopItem) return;
    for (const auto& item : currentItems_) {
        if (item.Get() == shopItem) {
            shopItem->ReturnOne();
            return;
        }
    }
}

ShopItem* Shop::GetShopItem(int id) const {
    for (const auto& item : currentItems_) {
        // A card that no longer exists leaves an empty reference in the list, hence the null check
        // before its data is read.
        ShopItem* card = item.Get();
        if (card && card->Data() && card->Data()->Id() == id) return card;
    }
    return nullptr;
}

void Shop::UpdateShopMenusIndicators() {
    Vorplex::PagedTabMenu* menu = pagedTabMenu_.Get();
    if (!menu) return;
    for (const auto& page : menu->menus) {
        PagedTabMenuHeader* header = page.header.Get();
        if (!header) continue;
        bool buyable = false;
        for (const auto& item : currentItems_) {
            ShopItem* card = item.Get();
            // CanBeBought reads the gold itself, not the buy button's state, so the marker does
            // not depend on whether the card's or the shop's gold listener runs first.
            if (card && SamePage(card->Menu(), page) && card->CanBeBought()) {
                buyable = true;
                break;
            }
        }
        if (buyable)
            header->ShowShopIndicator();
        else
            header->HideShopIndicator();
    }
}

void Shop::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(shopItemPrefab);
    map.Remap(pagedTabMenu_);
    map.RemapAll(currentItems_);
}

}  // namespace Vorplex::Shop
