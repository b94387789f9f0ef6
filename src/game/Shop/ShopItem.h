#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PagedTabMenu/PagedTabMenu.h"
#include "Shop/ShopItemData.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vorplex {
class HyperCasualButton;
class ICurrencyController;
}  // namespace Vorplex

namespace Vorplex::Shop {

// A card of the shop: one part kind with its name, picture, the pieces held in the shop and a buy
// button with the gold price ("MAX" once no more may be bought). Pressing the card pulls a piece out;
// the listeners (the assembling system) do the pulling. A card is made from the card template by the
// shop, which calls Construct, Initialize and SetData in that order.
class ShopItem : public Engine::Component {
    ENGINE_COMPONENT(ShopItem)

    ShopItem() = default;

    // Template wiring.
    Engine::Weak<HyperCasualButton> selectButton;
    Engine::Weak<HyperCasualButton> buyButton;
    Engine::Weak<Engine::Image> bg;
    Engine::Weak<Engine::Text> amountText;
    Engine::Weak<Engine::Text> headerText;
    Engine::Weak<Engine::Image> image;
    Engine::Weak<Engine::RectTransform> lockCover;

    // Raised when the select button is pressed down (not on release).
    Engine::Event<ShopItem*> OnSelect;
    // Raised on a buy click, before the piece is added and the gold taken.
    Engine::Event<ShopItem*> OnBuy;

    void Construct(ICurrencyController* currencyController, const Vorplex::PagedTabMenu::Menu& menu);
    // Lets a swipe that starts on the buy button still page the menu, and wires both buttons.
    void Initialize();
    void SetOnSelectAction();
    void SetOnBuyAction();

    // Shows the data (name, picture, initial amount, price, lock) and starts following the gold.
    // `data` must not be empty.
    void SetData(std::shared_ptr<const ShopItemData> data);
    const std::shared_ptr<const ShopItemData>& Data() const { return data_; }
    // The data as the kind of card data it was given as; empty if it is another kind.
    template <typename T>
    std::shared_ptr<const T> DataAs() const {
        return std::dynamic_pointer_cast<const T>(data_);
    }

    void SetName(const std::string& name);
    void SetImage(const std::string& sprite);
    // Pieces in the shop: "x{amount}". An empty card greys out and cannot be pressed; it takes its
    // template colour back when pieces return.
    void SetAmount(int amount);
    int Amount() const { return amount_; }
    // Pieces bought beyond the data's InitialAmount: with them the player owns InitialAmount +
    // BoughtAmount pieces, in the shop and on the grid, and that is what MaxAmount limits.
    void SetBoughtAmount(int amount) { boughtAmount_ = amount; }
    int BoughtAmount() const { return boughtAmount_; }
    void SetPrice(std::uint64_t price);
    std::uint64_t Price() const { return price_; }
    const Vorplex::PagedTabMenu::Menu& Menu() const { return menu_; }

    void SetLock(bool isLocked);
    // The cover shows; the amount and the price hide. The buttons keep their state.
    void Lock();
    void Unlock();

    // One more piece bought: it counts against MaxAmount.
    void AddOne();
    // A piece back from the grid: one more in the shop, but the player owned it already.
    void ReturnOne();
    void ReduceOne();
    // The amount pill pops (1.3 times, 0.2 s).
    void PlayAmountPopup();
    // The buy button is live while the gold covers the price and the limit is not reached.
    void UpdateInteractivity(std::uint64_t currentGoldAmount);
    // "MAX" on a dead buy button.
    void SetMax();

    void ActivateSelectButton();
    void DeactivateSelectButton();
    void ActivateButton();
    void DeactivateButton();

    bool IsMaxAmountReached() const;
    bool CanBeBought() const;

    // The grey of an empty card.
    static constexpr Engine::Color EmptyColor{0.75f, 0.75f, 0.75f, 1.f};

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ListenToGold();
    // The background's colour as the template made it, taken before the card first greys it.
    void RememberBgColor();

    ICurrencyController* currencyController = nullptr;
    Vorplex::PagedTabMenu::Menu menu_;
    std::shared_ptr<const ShopItemData> data_;
    std::uint64_t price_ = 0;
    int amount_ = 0;
    int boughtAmount_ = 0;
    Engine::Color bgColor_;
    bool hasBgColor_ = false;
    bool isGreyed_ = false;
    Engine::Subscription<std::uint64_t> goldListener_;
    Engine::Subscription<> selectListener_;
    Engine::Subscription<> buyListener_;
};

}  // namespace Vorplex::Shop
