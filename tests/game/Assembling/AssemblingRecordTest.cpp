#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Assembling/AssemblingFixture.h"

namespace AssemblingTest {
namespace {

class AssemblingRecordTest : public AssemblingFixture {
protected:
    std::vector<int> OccupiedIndices() const {
        std::vector<int> indices;
        for (int i = 0; i < kSize * kSize; ++i)
            if (grid->GetCell(i)->Child()) indices.push_back(i);
        return indices;
    }
};

TEST_F(AssemblingRecordTest, WithoutARecordTheCardsShowTheirInitialAmountsAndTheGridStaysEmpty) {
    sellArea->gameObject()->SetActive(true);
    StartSystem();
    ASSERT_NE(system->CurrentSaveData(), nullptr);
    EXPECT_TRUE(system->CurrentSaveData()->boughtItemsData.empty());
    ASSERT_EQ(shop->CurrentItems().size(), catalogue.size());
    for (const auto& data : catalogue) {
        SCOPED_TRACE(data->Name());
        const ShopItem* card = Card(data->Id());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Amount(), data->InitialAmount());
        EXPECT_EQ(card->BoughtAmount(), 0);
        // On the page of its type.
        EXPECT_EQ(card->Menu().menu.Get(), system->GetShopMenu(data->ItemType()).menu.Get());
    }
    EXPECT_TRUE(OccupiedIndices().empty());
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(sellArea->gameObject()->activeSelf());
}

// Picked up again while it still glides to its cell, a piece leaves the record from that cell: it is
// listed once, where it ends, and a later start does not make two of it.
TEST_F(AssemblingRecordTest, APartPickedUpAgainBeforeItLandsIsListedOnceWhereItEnds) {
    StartSystem();
    ShopItem* card = Card(kArm);
    const int owned = card->Amount();
    card->OnSelect.Raise(card);
    auto* item = dynamic_cast<PartCellItem*>(picker->PickedItem());
    ASSERT_NE(item, nullptr);
    DropAt({0.f, 0.f, 2.f});
    for (const Engine::Vector3 next :
         {Engine::Vector3{2.f, 0.f, 2.f}, Engine::Vector3{0.f, 0.f, 2.f}, Engine::Vector3{2.f, 0.f, 2.f}}) {
        Frames(1);  // on its way
        picker->PickItem(item);
        DropAt(next);
    }
    Settle();
    ASSERT_NE(item->Cell(), nullptr);
    runtime.SetApplicationFocus(false);
    const SaveData stored = ReadStoredRecord();
    ASSERT_EQ(stored.boughtItemsData.count(kArm), 1u);
    EXPECT_EQ(stored.boughtItemsData.at(kArm),
              ItemSaveData(owned - 1, {static_cast<std::int32_t>(grid->GetIndex(item->Cell()))}));

    // Taken back to the shop while gliding: off the grid in the record too.
    picker->PickItem(item);
    DropAt({0.f, 0.f, 2.f});
    Frames(1);
    picker->PickItem(item);
    DropAt(kSellAreaAt);
    Settle();
    runtime.SetApplicationFocus(true);
    runtime.SetApplicationFocus(false);
    EXPECT_EQ(ReadStoredRecord().boughtItemsData.at(kArm), ItemSaveData(owned, {}));
}

TEST_F(AssemblingRecordTest, TheRecordPutsItsPartsOnTheirCellsAndComesBackFromTheFileAsItWasKept) {
    SaveData record;
    record.boughtItemsData[kCrate] = ItemSaveData(1, {9, 0});
    record.boughtItemsData[kLeg] = ItemSaveData(0, {5});
    record.boughtItemsData[kHead] = ItemSaveData(3);
    // A kind the catalogue no longer sells: kept as it is.
    record.boughtItemsData[77] = ItemSaveData(2, {15});
    StoreRecord(record);
    StartSystem();

    EXPECT_EQ(*system->CurrentSaveData(), record);
    EXPECT_EQ(Card(kCrate)->Amount(), 1);
    // Three crates owned, two of them the card's starting pieces: one was bought.
    EXPECT_EQ(Card(kCrate)->BoughtAmount(), 1);
    EXPECT_EQ(Card(kLeg)->BoughtAmount(), 0);
    EXPECT_EQ(Card(kLeg)->Amount(), 0);
    EXPECT_FALSE(Card(kLeg)->selectButton->isInteractive);
    EXPECT_EQ(Card(kHead)->Amount(), 3);
    EXPECT_EQ(Card(kArm)->Amount(), 2);
    EXPECT_EQ(OccupiedIndices(), (std::vector<int>{0, 1, 5, 9}));
    // Listed as they were attached: catalogue order, then record order.
    ASSERT_EQ(Listed().size(), 3u);
    EXPECT_EQ(Listed()[0], At(1, 2)->Child());
    EXPECT_EQ(Listed()[1], At(0, 0)->Child());
    EXPECT_EQ(Listed()[2], At(1, 1)->Child());
    EXPECT_EQ(At(1, 0)->Child(), At(1, 1)->Child());
    EXPECT_TRUE(Listed()[2]->Part()->IsActive());  // the leg hangs under the crate on 9

    // Only a focus loss writes it; regaining focus writes nothing.
    ShopItem* card = Card(kArm);
    card->OnSelect.Raise(card);
    DropAt({0.f, 0.f, 2.f});
    Settle();
    EXPECT_EQ(ReadStoredRecord(), record);
    runtime.SetApplicationFocus(false);
    SaveData expected = record;
    expected.boughtItemsData[kArm] = ItemSaveData(1, {8});
    EXPECT_EQ(*system->CurrentSaveData(), expected);
    EXPECT_EQ(ReadStoredRecord(), expected);

    Card(kArm)->OnSelect.Raise(Card(kArm));
    DropAt({3.f, 0.f, 3.f});
    runtime.SetApplicationFocus(true);
    EXPECT_EQ(ReadStoredRecord(), expected);
}

// Parts of a record that the grid cannot take go back to their card; the rest stands where it was.
struct MisfitCase {
    const char* name;
    SaveData stored;
    SaveData corrected;
    std::vector<int> occupied;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const MisfitCase& c) {
    return out << c.name;
}

SaveData Record(std::vector<std::pair<int, ItemSaveData>> entries) {
    SaveData record;
    for (auto& [id, entry] : entries) record.boughtItemsData[id] = entry;
    return record;
}

class AssemblingMisfitTest : public AssemblingRecordTest, public ::testing::WithParamInterface<MisfitCase> {};

TEST_P(AssemblingMisfitTest, PartsThatDoNotFitGoBackToTheShopAndTheNextSaveStoresWhatStands) {
    const MisfitCase& c = GetParam();
    StoreRecord(c.stored);
    TestSupport::LogCapture log;
    StartSystem();

    EXPECT_EQ(log.Count(std::string("warning: ") + c.line), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(*system->CurrentSaveData(), c.corrected);
    EXPECT_EQ(OccupiedIndices(), c.occupied);
    for (const auto& [id, entry] : c.corrected.boughtItemsData) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Card(id)->Amount(), entry.amountInTheShop);
        // Nothing is lost: the pieces owned, and so the limit, stay the same.
        const ItemSaveData& before = c.stored.boughtItemsData.at(id);
        const int owned = before.amountInTheShop + int(before.itemsOnTheGrid.size());
        EXPECT_EQ(Card(id)->BoughtAmount(), std::max(0, owned - Card(id)->Data()->InitialAmount()));
    }
    runtime.SetApplicationFocus(false);
    EXPECT_EQ(ReadStoredRecord(), c.corrected);
}

INSTANTIATE_TEST_SUITE_P(
    AssemblingMisfits, AssemblingMisfitTest,
    ::testing::Values(
        MisfitCase{"a cell index past the grid",
                   Record({{kCrate, ItemSaveData(0, {3, 16})}}),
                   Record({{kCrate, ItemSaveData(1, {3})}}),
                   {3},
                   "AssemblingSaveData: 1 stored part did not fit the grid and went back to the shop"},
        MisfitCase{"negative and far indices, a leg off the bottom edge, a leg over a crate",
                   // Leg on 1 reaches below row 0; leg on 9 would cover the crate on 5; leg on 10 fits.
                   Record({{kCrate, ItemSaveData(0, {-1, 5, 99})}, {kLeg, ItemSaveData(1, {1, 9, 10})}}),
                   Record({{kCrate, ItemSaveData(2, {5})}, {kLeg, ItemSaveData(3, {10})}}),
                   {5, 6, 10},
                   "AssemblingSaveData: 4 stored parts did not fit the grid and went back to the shop"},
        MisfitCase{"two crates on one cell: the first one stays",
                   Record({{kCrate, ItemSaveData(0, {7, 7})}, {kCabin, ItemSaveData(0, {7})}}),
                   Record({{kCrate, ItemSaveData(1, {7})}, {kCabin, ItemSaveData(1, {})}}),
                   {7},
                   "AssemblingSaveData: 2 stored parts did not fit the grid and went back to the shop"}),
    [](const ::testing::TestParamInfo<MisfitCase>& info) { return "Case" + std::to_string(info.index); });

// The record's own bookkeeping, on the cards and cells of the running game.
TEST_F(AssemblingRecordTest, RecordUpdatesKeepTheShopAmountAndTheGridIndicesInStep) {
    StartSystem();
    ShopItem* crate = Card(kCrate);  // two in the shop
    using Step = std::function<void(SaveData&)>;
    struct Case {
        const char* name;
        SaveData before;
        Step step;
        SaveData after;
    };
    const Case cases[] = {
        {"a purchase adds to an entry", Record({{kCrate, ItemSaveData(4, {1})}}),
         [](SaveData& r) { r.RegisterBoughtItem(kCrate); }, Record({{kCrate, ItemSaveData(5, {1})}})},
        {"a first purchase makes the entry", Record({}), [](SaveData& r) { r.RegisterBoughtItem(kArm); },
         Record({{kArm, ItemSaveData(1)}})},
        {"to the grid: the card's amount and the index at the end", Record({{kCrate, ItemSaveData(5, {1})}}),
         [&](SaveData& r) { r.RegisterMoveFromShopToTheGrid(*crate, At(2, 3)); },
         Record({{kCrate, ItemSaveData(2, {1, 14})}})},
        {"to the grid without an entry", Record({}),
         [&](SaveData& r) { r.RegisterMoveFromShopToTheGrid(*crate, At(0, 0)); },
         Record({{kCrate, ItemSaveData(2, {0})}})},
        {"back to the shop: the first occurrence leaves", Record({{kCrate, ItemSaveData(0, {6, 3, 6})}}),
         [&](SaveData& r) { r.RegisterMoveFromGridToTheShop(*crate, At(2, 1)); },
         Record({{kCrate, ItemSaveData(2, {3, 6})}})},
        {"back to the shop without an entry makes one", Record({}),
         [&](SaveData& r) { r.RegisterMoveFromGridToTheShop(*crate, At(2, 1)); },
         Record({{kCrate, ItemSaveData(2)}})},
        {"to another cell: the amount stays", Record({{kCrate, ItemSaveData(7, {6, 3, 6})}}),
         [&](SaveData& r) { r.RegisterMoveToAnotherCell(*crate, At(2, 1), At(3, 3)); },
         Record({{kCrate, ItemSaveData(7, {3, 6, 15})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData record = c.before;
        c.step(record);
        EXPECT_EQ(record, c.after);
        EXPECT_EQ(record.Contains(*crate->Data()), c.after.boughtItemsData.count(kCrate) > 0);
    }
}

TEST_F(AssemblingRecordTest, ABuyClickOnACardIsRecordedAsAPieceInTheShop) {
    StartSystem();
    Gold().Set(100);
    ShopItem* arm = Card(kArm);
    Tap(arm->buyButton.Get());
    EXPECT_EQ(arm->Amount(), 3);
    // The first entry holds the card's two starting pieces too, so a restart shows what the card shows.
    ASSERT_NE(Entry(kArm), nullptr);
    EXPECT_EQ(*Entry(kArm), ItemSaveData(3));
    Tap(arm->buyButton.Get());
    EXPECT_EQ(*Entry(kArm), ItemSaveData(4));
    EXPECT_EQ(Gold().Amount, 80u);
}

// The limit on a card counts the pieces the player owns, in the shop and on the grid, against its
// maximum: a restart does not move it and a piece going back to its card is no purchase. Legs here start
// two on the card and may be four.
class AssemblingLimitTest : public AssemblingRecordTest {
protected:
    void SetUp() override {
        AssemblingRecordTest::SetUp();
        for (const auto& data : catalogue)
            if (data->Id() == kLeg) data->SetMaxAmount(4);
        Gold().Set(1000);
    }
    void Buy(ShopItem* card) { card->buyButton->OnClickUp().Raise(); }
    void PullOutAndPutBack(ShopItem* card) {
        card->OnSelect.Raise(card);
        DropAt(kSellAreaAt);
        Settle();
    }
};

TEST_F(AssemblingLimitTest, TheStartingPiecesOnTheGridLeaveTheLimitWhereItWas) {
    StoreRecord(Record({{kLeg, ItemSaveData(0, {5, 7})}}));
    StartSystem();
    ShopItem* legs = Card(kLeg);
    EXPECT_EQ(legs->BoughtAmount(), 0);
    EXPECT_FALSE(legs->IsMaxAmountReached());
    EXPECT_TRUE(BuyLive(legs));
    Buy(legs);
    EXPECT_TRUE(BuyLive(legs));
    Buy(legs);
    EXPECT_EQ(legs->Amount(), 2);
    EXPECT_EQ(BuyText(legs), "MAX");
    EXPECT_FALSE(BuyLive(legs));
}

TEST_F(AssemblingLimitTest, APurchaseKeepsItsPlaceUnderTheLimitAcrossARestart) {
    StartSystem();
    Buy(Card(kLeg));
    EXPECT_EQ(Card(kLeg)->BoughtAmount(), 1);
    runtime.SetApplicationFocus(false);
    EXPECT_EQ(ReadStoredRecord(), Record({{kLeg, ItemSaveData(3)}}));

    // What a start reads from that record.
    system->gameObject()->SetActive(false);
    Engine::Destroy(system->gameObject());
    for (const auto& weak : shop->CurrentItems())
        if (ShopItem* card = weak.Get()) Engine::Destroy(card->gameObject());
    Frames(1);
    StartSystem();
    ShopItem* legs = Card(kLeg);
    EXPECT_EQ(legs->Amount(), 3);
    EXPECT_EQ(legs->BoughtAmount(), 1);
    EXPECT_TRUE(BuyLive(legs));
    EXPECT_EQ(BuyText(legs), "10");
}

TEST_F(AssemblingLimitTest, APiecePulledOutAndPutBackIsNoPurchase) {
    StartSystem();
    ShopItem* legs = Card(kLeg);
    for (int i = 0; i < 4; ++i) PullOutAndPutBack(legs);
    EXPECT_EQ(legs->Amount(), 2);
    EXPECT_EQ(legs->BoughtAmount(), 0);
    EXPECT_TRUE(BuyLive(legs));

    // The same from the grid: a leg put down, then taken back to its card.
    legs->OnSelect.Raise(legs);
    DropAt({1.f, 0.f, 1.f});
    Settle();
    picker->PickItem(At(1, 1)->Child());
    DropAt(kSellAreaAt);
    Settle();
    EXPECT_EQ(legs->Amount(), 2);
    EXPECT_EQ(legs->BoughtAmount(), 0);
    EXPECT_TRUE(BuyLive(legs));
    EXPECT_EQ(*Entry(kLeg), ItemSaveData(2));
}

// A buy click while a piece just pulled from the same card is on the finger: the record's first entry
// counts that piece as in the shop, where it goes back if it is not put on the grid.
TEST_F(AssemblingLimitTest, ABuyWhileAPieceOfTheCardIsOnTheFingerCountsThatPiece) {
    StartSystem();
    ShopItem* legs = Card(kLeg);
    legs->OnSelect.Raise(legs);
    EXPECT_EQ(legs->Amount(), 1);
    Buy(legs);
    EXPECT_EQ(*Entry(kLeg), ItemSaveData(3));
    DropAt(kSellAreaAt);
    Settle();
    EXPECT_EQ(legs->Amount(), 3);
    EXPECT_EQ(*Entry(kLeg), ItemSaveData(3));
}

TEST_F(AssemblingRecordTest, AStoredValueOfAnotherShapeStartsFromAnEmptyRecord) {
    Engine::SaveFile::Default().Save(AssemblingSystem::kSaveKey, std::int32_t(3));
    TestSupport::LogCapture log;
    StartSystem();
    ASSERT_NE(system->CurrentSaveData(), nullptr);
    EXPECT_TRUE(system->CurrentSaveData()->boughtItemsData.empty());
    EXPECT_EQ(Card(kCrate)->Amount(), 2);
    EXPECT_TRUE(log.Contains("error: "));
}

TEST_F(AssemblingRecordTest, EachTypeHasItsShopPage) {
    StartSystem();
    struct Case {
        Type type;
        int index;
    };
    for (const Case& c : {Case{Type::Body, 0}, Case{Type::Head, 1}, Case{Type::Arm, 2}, Case{Type::Leg, 3}}) {
        SCOPED_TRACE(Vorplex::Shop::ShopItemData::TypeName(c.type));
        EXPECT_EQ(AssemblingSystem::GetMenuIndexFromType(c.type), c.index);
        EXPECT_EQ(system->GetShopMenu(c.type).header.Get(), menu->menus[std::size_t(c.index)].header.Get());
        system->SelectCurrentShopMenu(c.type);
        EXPECT_EQ(menu->CurrentMenuIndex(), c.index);
    }
    const auto other = static_cast<Type>(7);
    EXPECT_EQ(AssemblingSystem::GetMenuIndexFromType(other), -1);
    EXPECT_THROW(system->GetShopMenu(other), std::out_of_range);
}

}  // namespace
}  // namespace AssemblingTest
