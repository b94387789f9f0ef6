/*
 * Runs one shop card: it shows the part's data, turns button presses into OnSelect and OnBuy, and
 * keeps the buy button in step with the gold and the purchase limit. SetData stores the data and
 * pushes it through the setters, then subscribes to gold changes, which go to UpdateInteractivity.
 * The count shown (amount_) and the count bought (boughtAmount_) are separate: a purchase raises
 * both, while pulling a piece out or returning it changes only the first.
 */
#include "Shop/ShopItem.h"

#include <stdexcept>
#include <utility>

#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "PagedTabMenu/PagedTabMenuScrollRect.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "UI/HyperCasualButton.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex::Shop {

namespace {

constexpr float kPopupScale = 1.3f;
constexpr float kPopupHalfTime = 0.1f;

// Switches the object around a text, so its backing hides along with it. A missing child or one
// without a parent is skipped.
void SetParentActive(const Engine::Component* child, bool active) {
    if (!child) return;
    if (Engine::GameObject* parent = child->gameObject()->parent()) parent->SetActive(active);
}

}  // namespace

void ShopItem::Construct(ICurrencyController* currencyController_, const Vorplex::PagedTabMenu::Menu& menu) {
    currencyController = currencyController_;
    menu_ = menu;
    // A new card has no data yet and subscribes in SetData; this moves the subscription when a
    // card that already has data is constructed again.
    if (data_) ListenToGold();
}

void ShopItem::Initialize() {
    RememberBgColor();
    if (HyperCasualButton* buy = buyButton.Get())
        buy->SetScrollRect(GetComponentInParent<PagedTabMenuScrollRect>());
    SetOnSelectAction();
    SetOnBuyAction();
}

void ShopItem::SetOnSelectAction() {
    HyperCasualButton* button = selectButton.Get();
    if (!button) return;
    button->OnClickUp().Clear();
    selectListener_.Listen(button->OnClickDown(), button, [this] { OnSelect.Raise(this); });
}

void ShopItem::SetOnBuyAction() {
    HyperCasualButton* button = buyButton.Get();
    if (!button) return;
    // Clear has to come before Listen, or it would remove the card's own handler as well.
    button->OnClickUp().Clear();
    buyListener_.Listen(button->OnClickUp(), button, [this] {
        OnBuy.Raise(this);
        // The piece is counted before the gold drops, so a handler of the gold change already sees
        // the new total against the limit.
        AddOne();
        if (currencyController) currencyController->Gold().Reduce(price_);
    });
}

void ShopItem::SetData(std::shared_ptr<const ShopItemData> data) {
    if (!data) throw std::invalid_argument("ShopItem::SetData: no data");
    // Stored before the setters run, because SetAmount and SetPrice call IsMaxAmountReached, which
    // reads data_.
    data_ = std::move(data);
    SetName(data_->Name());
    SetAmount(data_->InitialAmount());
    SetImage(data_->Image());
    SetPrice(data_->Price());
    SetLock(data_->IsInitiallyLocked());
    ListenToGold();
    // The subscription only reports later changes, so the button's first state is set from the
    // current gold.
    if (currencyController) UpdateInteractivity(currencyController->Gold().Amount);
}

void ShopItem::SetName(const std::string& name) {
    if (Engine::Text* t = headerText.Get()) t->text = name;
}

void ShopItem::SetImage(const std::string& sprite) {
    if (Engine::Image* i = image.Get()) i->sprite = sprite;
}

void ShopItem::SetAmount(int amount) {
    amount_ = amount;
    if (Engine::Text* t = amountText.Get()) t->text = "x" + std::to_string(amount);
    Engine::Image* background = bg.Get();
    if (amount != 0) {
        // The colour is restored only when leaving the empty state; a change from 3 to 2 leaves
        // the background alone.
        if (isGreyed_ && background) background->color = bgColor_;
        isGreyed_ = false;
        ActivateSelectButton();
    } else {
        RememberBgColor();
        if (background) background->color = EmptyColor;
        isGreyed_ = true;
        DeactivateSelectButton();
    }
    if (IsMaxAmountReached()) SetMax();
}

void ShopItem::SetPrice(std::uint64_t price) {
    price_ = price;
    if (IsMaxAmountReached()) {
        SetMax();
        return;
    }
    if (HyperCasualButton* buy = buyButton.Get())
        if (Engine::Text* t = buy->Text()) t->text = std::to_string(price);
}

void ShopItem::SetMax() {
    HyperCasualButton* buy = buyButton.Get();
    if (!buy) return;
    if (Engine::Text* t = buy->Text()) t->text = "MAX";
    buy->Deactivate();
}

void ShopItem::SetLock(bool isLocked) {
    if (isLocked)
        Lock();
    else
        Unlock();
}

void ShopItem::Lock() {
    if (Engine::RectTransform* cover = lockCover.Get()) cover->gameObject()->SetActive(true);
    SetParentActive(amountText.Get(), false);
    if (HyperCasualButton* buy = buyButton.Get()) SetParentActive(buy->Text(), false);
}

void ShopItem::Unlock() {
    if (Engine::RectTransform* cover = lockCover.Get()) cover->gameObject()->SetActive(false);
    SetParentActive(amountText.Get(), true);
    if (HyperCasualButton* buy = buyButton.Get()) SetParentActive(buy->Text(), true);
}

void ShopItem::AddOne() {
    // Raised before SetAmount, whose limit check must include this piece. With InitialAmount 2 and
    // MaxAmount 3, the first purchase gives 1 + 2 >= 3 and the button turns to "MAX" at once.
    ++boughtAmount_;
    SetAmount(amount_ + 1);
    PlayAmountPopup();
}

void ShopItem::ReturnOne() {
    SetAmount(amount_ + 1);
    PlayAmountPopup();
}

void ShopItem::ReduceOne() {
    SetAmount(amount_ - 1);
    PlayAmountPopup();
}

void ShopItem::PlayAmountPopup() {
    // Quick clicks would otherwise run several popups on the same pill. The closing step targets
    // exactly 1, so the pill ends at normal size even if the previous popup was cut off midway.
    Engine::Tweens::Kill(this);
    Engine::Text* text = amountText.Get();
    Engine::GameObject* pill = text ? text->gameObject()->parent() : nullptr;
    if (!pill) return;
    Engine::Sequence popup = Engine::Tweens::Sequence();
    popup.SetId(this).SetLink(gameObject());
    popup.Append(Engine::ScaleTo(pill->transform(), kPopupScale, kPopupHalfTime))
        .Append(Engine::ScaleTo(pill->transform(), 1.f, kPopupHalfTime));
}

void ShopItem::UpdateInteractivity(std::uint64_t currentGoldAmount) {
    // Gold equal to the price is enough: at price 100, 100 activates the button and 99 does not.
    // At the limit no amount of gold does.
    if (currentGoldAmount >= price_ && !IsMaxAmountReached())
        ActivateButton();
    else
        DeactivateButton();
}

void ShopItem::ActivateSelectButton() {
    if (HyperCasualButton* b = selectButton.Get()) b->Activate();
}

void ShopItem::DeactivateSelectButton() {
    if (HyperCasualButton* b = selectButton.Get()) b->Deactivate();
}

void ShopItem::ActivateButton() {
    if (HyperCasualButton* b = buyButton.Get()) b->Activate();
}

void ShopItem::DeactivateButton() {
    if (HyperCasualButton* b = buyButton.Get()) b->Deactivate();
}

bool ShopItem::IsMaxAmountReached() const {
    // Without data there is no limit to reach, so the result is false.
    return data_ && boughtAmount_ + data_->InitialAmount() >= data_->MaxAmount();
}

bool ShopItem::CanBeBought() const {
    return currencyController && currencyController->Gold().Amount >= price_ && !IsMaxAmountReached();
}

void ShopItem::OnEnable() {
    // Gold may have changed while the card was off: catch up before listening again.
    if (!data_ || !currencyController) return;
    ListenToGold();
    UpdateInteractivity(currencyController->Gold().Amount);
}

void ShopItem::OnDisable() {
    // Only the gold subscription stops; the button listeners stay, since OnEnable does not wire
    // them again.
    goldListener_.Stop();
}

void ShopItem::OnDestroy() {
    goldListener_.Stop();
    Engine::Tweens::Kill(this);
}

void ShopItem::ListenToGold() {
    goldListener_.Stop();
    if (!currencyController) return;
    goldListener_.Listen(currencyController->Gold().OnChanged,
                         dynamic_cast<const Engine::Object*>(currencyController),
                         [this](std::uint64_t gold) { UpdateInteractivity(gold); });
}

void ShopItem::RememberBgColor() {
    // The first colour taken is kept, and none is taken while greyed, so EmptyColor never becomes
    // the colour to restore. If the background is missing, hasBgColor_ stays false and a later
    // call can try again.
    if (hasBgColor_ || isGreyed_) return;
    if (Engine::Image* background = bg.Get()) {
        bgColor_ = background->color;
        hasBgColor_ = true;
    }
}

void ShopItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(selectButton);
    map.Remap(buyButton);
    map.Remap(bg);
    map.Remap(amountText);
    map.Remap(headerText);
    map.Remap(image);
    map.Remap(lockCover);
    // A card copied with its menu sits on the copy's page.
    map.Remap(menu_.menu);
    map.Remap(menu_.header);
}

}  // namespace Vorplex::Shop
