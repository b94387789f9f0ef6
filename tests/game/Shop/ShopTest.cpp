/*
 * These tests follow shop cards from creation through buying, pulling pieces out and returning
 * them, locking, and destruction. Most make a card from Part data, change the gold or tap a
 * button, and then compare the card's text, amounts and button state with worked numbers. The same
 * gold total drives both the buy buttons and the tab markers, so several tests check the two
 * together. Markers start out shown, which is why tests that look at them call
 * UpdateShopMenusIndicators once after making the cards.
 */
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShopFixture.h"

using namespace Engine;
using Vorplex::Shop::Shop;
using Vorplex::Shop::ShopItem;
using Vorplex::Shop::ShopItemData;

namespace {

// Walks up the parent chain, counting the object itself as under itself. A null object gives
// false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

class ShopTest : public ShopFixture {};

TEST_F(ShopTest, CardShowsItsDataOnItsPageWiredInsideItsOwnCopy) {
    Gold().Set(500);
    auto data = Part(7, Type::Body, 2, 5, 120);
    ShopItem* card = shop->CreateItem(data, 0);
    // The same id with another price: if the two cards shared any part, the second would overwrite
    // what the first shows.
    ShopItem* second = shop->CreateItem(Part(7, Type::Body, 1, 5, 80), 0);

    // Child 1 is the "Items" place that the fixture adds after the title.
    EXPECT_EQ(card->gameObject()->parent(), menu->menus[0].menu->gameObject()->GetChild(1));
    EXPECT_EQ(card->Menu().header.Get(), menu->menus[0].header.Get());
    EXPECT_EQ(card->Data(), data);
    EXPECT_EQ(card->DataAs<ShopItemData>(), data);
    EXPECT_EQ(card->headerText->text, "Part 7");
    EXPECT_EQ(card->image->sprite, "Part7");
    EXPECT_EQ(card->amountText->text, "x2");
    EXPECT_EQ(card->Amount(), 2);
    EXPECT_EQ(card->BoughtAmount(), 0);
    EXPECT_EQ(card->Price(), 120u);
    EXPECT_EQ(BuyText(card), "120");
    EXPECT_TRUE(BuyLive(card));
    EXPECT_TRUE(card->selectButton->isInteractive);
    EXPECT_FALSE(card->lockCover->gameObject()->activeSelf());
    // A swipe that starts on the buy button still pages the menu.
    EXPECT_EQ(card->buyButton->parentScrollRect.Get(), scroll);

    // Each reference has to point into the card's own copy. One still pointing at the template
    // would make every card write to the same text or button.
    for (const Component* part : std::vector<const Component*>{
             card->selectButton.Get(), card->buyButton.Get(), card->bg.Get(), card->amountText.Get(),
             card->headerText.Get(), card->image.Get(), card->lockCover.Get(), card->buyButton->Text()})
        EXPECT_TRUE(IsUnder(part->gameObject(), card->gameObject())) << part->gameObject()->Path();
    EXPECT_EQ(BuyText(second), "80");

    ASSERT_EQ(shop->CurrentItems().size(), 2u);
    EXPECT_EQ(shop->CurrentItems()[0].Get(), card);
    // Two cards carry id 7, and the lookup gives the one made first. An unknown id gives null, not
    // an error.
    EXPECT_EQ(shop->GetShopItem(7), card);
    EXPECT_EQ(shop->GetShopItem(8), nullptr);
}

TEST_F(ShopTest, PageIndexOutsideTheMenuIsAnIndexError) {
    // The nearest wrong values on both sides of the valid range 0 to 3. The failed call must leave
    // no half-made card in the list, as the last check shows.
    for (int index : {-1, kPages})
        EXPECT_THROW(shop->CreateItem(Part(1, Type::Leg, 1, 2, 10), index), std::out_of_range);
    EXPECT_TRUE(shop->CurrentItems().empty());
}

// One row of starting amounts, price and gold, with the button text and state they should lead to.
struct BuyCase {
    const char* name;
    int initialAmount;
    int maxAmount;
    std::uint64_t price;
    std::uint64_t gold;
    const char* text;
    bool live;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BuyCase; it makes a failure print the row's name instead of raw bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopBuyButtonTest : public ShopFixture, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyButtonTest, ShowsThePriceOrMaxAndIsLiveOnlyWhenBuyable) {
    const BuyCase& c = GetParam();
    Gold().Set(c.gold);
    ShopItem* card = shop->CreateItem(Part(1, Type::Head, c.initialAmount, c.maxAmount, c.price), 1);
    // This card is the only one on page 1, so that page's marker must agree with its button.
    shop->UpdateShopMenusIndicators();
    EXPECT_EQ(BuyText(card), c.text);
    EXPECT_EQ(BuyLive(card), c.live);
    EXPECT_EQ(card->CanBeBought(), c.live);
    EXPECT_EQ(IndicatorShown(1), c.live);
    // A frame later the button's own bookkeeping agrees.
    Idle(1);
    EXPECT_EQ(BuyLive(card), c.live);
}

// With 100 gold a price of 100 is buyable, with 99 it is not, though the price still shows. At 3
// of 3, 5 of 3 or 0 of 0 the limit wins over any amount of gold and the text turns to MAX. The row
// names become part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ShopCards, ShopBuyButtonTest,
    ::testing::Values(BuyCase{"GoldExactlyThePrice", 1, 3, 100, 100, "100", true},
                      BuyCase{"OneGoldShort", 1, 3, 100, 99, "100", false},
                      BuyCase{"InitialAmountAtTheLimit", 3, 3, 100, 1000, "MAX", false},
                      BuyCase{"InitialAmountOverTheLimit", 5, 3, 100, 1000, "MAX", false},
                      BuyCase{"NothingAllowed", 0, 0, 10, 1000, "MAX", false}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

// One piece owned out of two leaves a single purchase: 120 gold minus 50 leaves 70, and the amount
// goes from 1 to 2.
TEST_F(ShopTest, BuyingTheLastAllowedPieceShowsMaxAtOnce) {
    Gold().Set(120);
    ShopItem* card = shop->CreateItem(Part(3, Type::Body, 1, 2, 50), 0);
    std::vector<std::pair<int, std::uint64_t>> buys;  // amount and gold when OnBuy is raised
    card->OnBuy.Subscribe([&](ShopItem* c) { buys.emplace_back(c->Amount(), Gold().Amount); });

    Tap(card->buyButton.Get());
    ASSERT_EQ(buys.size(), 1u);
    // OnBuy is raised before the purchase is booked, so a listener still sees one piece and all
    // 120 gold.
    EXPECT_EQ(buys[0], (std::pair<int, std::uint64_t>{1, 120}));
    EXPECT_EQ(card->Amount(), 2);
    EXPECT_EQ(card->BoughtAmount(), 1);
    EXPECT_EQ(card->amountText->text, "x2");
    EXPECT_EQ(Gold().Amount, 70u);
    EXPECT_EQ(BuyText(card), "MAX");
    EXPECT_FALSE(BuyLive(card));

    // Enough gold is left for another, but the limit holds.
    Tap(card->buyButton.Get());
    EXPECT_EQ(buys.size(), 1u);
    EXPECT_EQ(Gold().Amount, 70u);
    EXPECT_EQ(card->Amount(), 2);
}

TEST_F(ShopTest, GoldRisingToExactlyThePriceWakesTheBuyButtonAndTheTabMarker) {
    Gold().Set(99);
    ShopItem* card = shop->CreateItem(Part(3, Type::Body, 1, 5, 100), 0);
    // Costs one more than the gold reached below, so it shows that only cards within reach wake
    // up.
    ShopItem* dear = shop->CreateItem(Part(4, Type::Arm, 1, 5, 101), 2);
    shop->UpdateShopMenusIndicators();
    EXPECT_FALSE(BuyLive(card));
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false, false}));

    // From 99 to 100, exactly the price. No frame is run and no refresh is called: button and
    // marker follow the gold change within the call itself.
    Gold().Add(1);
    EXPECT_TRUE(BuyLive(card));
    EXPECT_FALSE(BuyLive(dear));
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false, false}));

    Gold().Reduce(1);
    EXPECT_FALSE(BuyLive(card));
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ShopTest, TabMarkerShowsOnlyOnPagesWithABuyableCard) {
    Gold().Set(1000);
    shop->CreateItem(Part(1, Type::Body, 1, 5, 10), 0);
    shop->CreateItem(Part(2, Type::Arm, 0, 5, 10), 2);
    shop->CreateItem(Part(3, Type::Leg, 4, 4, 10), 3);  // at its limit
    shop->UpdateShopMenusIndicators();
    // The heads page has no cards at all.
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, true, false}));
    // More gold changes nothing here: the legs card is at 4 of 4, and the heads page still has
    // nothing to sell.
    Gold().Add(5);
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, true, false}));
    Gold().Set(0);
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ShopTest, PieceIsPulledOnPressAndOneReturnedIsNoPurchase) {
    Gold().Set(100);
    ShopItem* card = shop->CreateItem(Part(5, Type::Body, 2, 3, 10), 0);
    int selects = 0;
    // What the assembling system does with a press: one piece leaves the card.
    card->OnSelect.Subscribe([&](ShopItem* c) {
        ++selects;
        c->ReduceOne();
    });
    Idle(1);
    const Vector2 at = card->selectButton->GetComponent<RectTransform>()->ScreenRect().center();
    // The piece leaves on the press; the release on the next line must not raise a second
    // selection.
    Mouse(at, true);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(card->Amount(), 1);
    Mouse(at, false);
    EXPECT_EQ(selects, 1);

    // The piece comes back, and goes out and comes back again: the player still owns the two starting
    // pieces, so the limit of three leaves one to buy.
    shop->AddItemBack(card);
    // Each round takes one piece out and puts it back, so the amount ends where it began. Were a
    // returned piece counted as bought, the first return would already use up the last free place.
    for (int i = 0; i < 4; ++i) {
        card->ReduceOne();
        shop->AddItemBack(card);
    }
    EXPECT_EQ(card->Amount(), 2);
    EXPECT_EQ(card->BoughtAmount(), 0);
    Idle(1);
    // The limit is checked against starting plus bought pieces: 2 + 0 is below 3, so the price
    // shows. After the tap below, 2 + 1 reaches 3 and the text becomes MAX.
    EXPECT_EQ(BuyText(card), "10");
    EXPECT_TRUE(BuyLive(card));

    Tap(card->buyButton.Get());
    EXPECT_EQ(card->Amount(), 3);
    EXPECT_EQ(card->BoughtAmount(), 1);
    EXPECT_EQ(BuyText(card), "MAX");
    EXPECT_FALSE(BuyLive(card));
}

// Covers two ways to zero: a card that loses its only piece and one created with none. The second
// turns grey during creation, so it must remember the template's colour from before that.
TEST_F(ShopTest, EmptyCardGreysOutAndTakesItsTemplateColourBackWhenPiecesReturn) {
    ShopItem* emptied = shop->CreateItem(Part(1, Type::Body, 1, 9, 10), 0);
    ShopItem* emptyFromStart = shop->CreateItem(Part(2, Type::Body, 0, 9, 10), 0);
    emptied->ReduceOne();
    int selects = 0;
    for (ShopItem* card : {emptied, emptyFromStart}) {
        card->OnSelect.Subscribe([&](ShopItem*) { ++selects; });
        EXPECT_EQ(card->amountText->text, "x0");
        EXPECT_EQ(card->bg->color, ShopItem::EmptyColor);
        EXPECT_FALSE(card->selectButton->isInteractive);
    }
    // No piece comes out of an empty card.
    Tap(emptied->selectButton.Get());
    EXPECT_EQ(selects, 0);

    for (ShopItem* card : {emptied, emptyFromStart}) {
        // One returned piece is enough to bring back the colour and the select button.
        shop->AddItemBack(card);
        EXPECT_EQ(card->amountText->text, "x1");
        EXPECT_EQ(card->bg->color, kTemplateBg);
        EXPECT_TRUE(card->selectButton->isInteractive);
    }
}

// Both cards have id 1, so the shop must tell them apart by the card itself and not by its id. A
// null card is ignored as well.
TEST_F(ShopTest, ReturningACardTheShopDidNotMakeChangesNothing) {
    ShopItem* own = shop->CreateItem(Part(1, Type::Body, 1, 9, 10), 0);
    auto* otherShop = scene->CreateObject("OtherShop")->AddComponent<Shop>();
    otherShop->SetPagedTabMenu(menu);
    otherShop->shopItemPrefab = cardTemplate->GetComponent<ShopItem>();
    ShopItem* foreign = otherShop->CreateItem(Part(1, Type::Body, 1, 9, 10), 0);

    shop->AddItemBack(foreign);
    shop->AddItemBack(nullptr);
    for (ShopItem* card : {own, foreign}) {
        EXPECT_EQ(card->Amount(), 1);
        EXPECT_EQ(card->BoughtAmount(), 0);
    }
}

TEST_F(ShopTest, LockedCardHidesAmountAndPriceAndTakesNoTaps) {
    Gold().Set(100);
    ShopItem* card = shop->CreateItem(Part(1, Type::Body, 1, 9, 10, true), 0);
    // The checks look at the parents of the two texts, because the whole pill and price block are
    // hidden, not just the letters.
    GameObject* pill = card->amountText->gameObject()->parent();
    GameObject* price = card->buyButton->Text()->gameObject()->parent();
    EXPECT_TRUE(card->lockCover->gameObject()->activeSelf());
    EXPECT_FALSE(pill->activeSelf());
    EXPECT_FALSE(price->activeSelf());
    // The lock leaves the buttons' state alone; the cover over them takes the taps.
    EXPECT_TRUE(BuyLive(card));
    // Gold and limit would both allow this purchase, so only the cover can stop the tap. After
    // Unlock the same tap succeeds, and 100 gold becomes 90.
    Tap(card->buyButton.Get());
    EXPECT_EQ(Gold().Amount, 100u);
    EXPECT_EQ(card->Amount(), 1);

    card->Unlock();
    EXPECT_FALSE(card->lockCover->gameObject()->activeSelf());
    EXPECT_TRUE(pill->activeSelf());
    EXPECT_TRUE(price->activeSelf());
    Tap(card->buyButton.Get());
    EXPECT_EQ(Gold().Amount, 90u);
    EXPECT_EQ(card->Amount(), 2);
}

// The pill around the amount grows to about 1.3 times its size and returns to exactly 1 within 20
// frames. The peak has a tolerance because frames sample the animation and may miss its highest
// point.
TEST_F(ShopTest, AmountPopsAndSettlesBack) {
    ShopItem* card = shop->CreateItem(Part(1, Type::Body, 1, 9, 10), 0);
    Transform& pill = card->amountText->gameObject()->parent()->transform();
    card->AddOne();
    float largest = 0.f;
    for (int i = 0; i < 20; ++i) {
        Idle(1);
        largest = std::max(largest, pill.localScale().x);
    }
    EXPECT_NEAR(largest, 1.3f, 0.03f);
    EXPECT_FLOAT_EQ(pill.localScale().x, 1.f);
    EXPECT_FLOAT_EQ(pill.localScale().y, 1.f);
}

TEST_F(ShopTest, CardFollowsTheGoldOnlyWhileEnabled) {
    Gold().Set(0);
    ShopItem* card = shop->CreateItem(Part(1, Type::Body, 1, 9, 10), 0);
    card->gameObject()->SetActive(false);
    // The inactive card misses this change, so its button stays off. Activating it again must read
    // the current gold and not wait for the next change.
    Gold().Set(50);
    EXPECT_FALSE(BuyLive(card));
    card->gameObject()->SetActive(true);
    EXPECT_TRUE(BuyLive(card));
    Gold().Set(0);
    EXPECT_FALSE(BuyLive(card));
}

TEST_F(ShopTest, DestroyedCardIsForgotten) {
    Gold().Set(100);
    ShopItem* gone = shop->CreateItem(Part(1, Type::Arm, 1, 9, 10), 2);
    ShopItem* kept = shop->CreateItem(Part(2, Type::Body, 1, 9, 10), 0);
    // The card leaves at the next frame, hence the idle frame before the checks.
    Destroy(gone->gameObject());
    Idle(1);
    // A gold change makes the shop go over its cards again, which must pass over the destroyed
    // one. Its page had no other card, so marker 2 goes out although 110 gold would cover the
    // price of 10.
    Gold().Add(10);
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(shop->GetShopItem(1), nullptr);
    EXPECT_EQ(shop->GetShopItem(2), kept);
}

}  // namespace
