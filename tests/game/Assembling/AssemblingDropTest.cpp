#include <ostream>
#include <string>
#include <vector>

#include "game/Assembling/AssemblingFixture.h"

namespace AssemblingTest {
namespace {

// Where a drop sends the dragged part. The grid holds crates on cells 5 and 0 (in that order in the
// record, one more crate in the shop) and a head on cell 9; the dragged part is the crate from cell 5 or
// a fresh crate pulled from the shop card.
struct DropCase {
    const char* name;
    bool fromShop;
    Engine::Vector3 pointer;
    // The picker reported a fit; over the sell area it reports none, as the drop goes back to the shop
    // whatever cells lie under the part.
    bool fits;
    // -1: the part went back to the shop and is gone.
    int finalCell;
    std::vector<int> cratesOnTheGrid;
    int cratesInTheShop;
};

std::ostream& operator<<(std::ostream& out, const DropCase& c) {
    return out << c.name;
}

class AssemblingDropTest : public AssemblingFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AssemblingDropTest, TheDropDecidesWhereThePartGoesAndTheRecordFollowsAtOnce) {
    const DropCase& c = GetParam();
    SaveData record;
    record.boughtItemsData[kCrate] = ItemSaveData(1, {5, 0});
    record.boughtItemsData[kHead] = ItemSaveData(1, {9});
    StoreRecord(record);
    StartSystem();
    ShopItem* card = Card(kCrate);
    ASSERT_EQ(At(1, 1)->Child()->gameObject()->name(), "Crate");

    bool reportedFit = false;
    picker->OnItemDropped.Subscribe([&](Vorplex::Grid::CellItem*, Cell*, bool fits) { reportedFit = fits; });

    PartCellItem* item = nullptr;
    if (c.fromShop) {
        card->OnSelect.Raise(card);
        item = dynamic_cast<PartCellItem*>(picker->PickedItem());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsRecentlyBought());
        EXPECT_EQ(item->ShopItem(), card);
        EXPECT_EQ(card->Amount(), 0);
    } else {
        item = dynamic_cast<PartCellItem*>(At(1, 1)->Child());
        picker->PickItem(item);
    }
    Engine::Weak<PartCellItem> weak(item);
    EXPECT_TRUE(sellArea->gameObject()->activeSelf());

    DropAt(c.pointer);
    EXPECT_EQ(reportedFit, c.fits);
    // The record changes at the drop, before any move ends.
    ASSERT_NE(Entry(kCrate), nullptr);
    EXPECT_EQ(Entry(kCrate)->itemsOnTheGrid, c.cratesOnTheGrid);
    EXPECT_EQ(Entry(kCrate)->amountInTheShop, c.cratesInTheShop);
    EXPECT_EQ(card->Amount(), c.cratesInTheShop);

    Settle();
    EXPECT_FALSE(sellArea->gameObject()->activeSelf());
    EXPECT_EQ(*Entry(kHead), ItemSaveData(1, {9}));
    // The crates and the head.
    EXPECT_EQ(Listed().size(), c.cratesOnTheGrid.size() + 1);
    if (c.finalCell < 0) {
        EXPECT_FALSE(weak);
        return;
    }
    ASSERT_TRUE(weak);
    EXPECT_FALSE(item->IsRecentlyBought());
    Cell* cell = grid->GetCell(c.finalCell);
    EXPECT_EQ(item->Cell(), cell);
    EXPECT_EQ(cell->Child(), item);
    EXPECT_NEAR((item->transform()->position() - cell->Position()).Magnitude(), 0.f, 1e-4f);
    EXPECT_EQ(Listed().back(), item);
}

INSTANTIATE_TEST_SUITE_P(
    AssemblingDrops, AssemblingDropTest,
    ::testing::Values(
        DropCase{
            "from the grid into the sell area, beside free cells", false, kSellAreaAt, false, -1, {0}, 2},
        DropCase{"from the grid onto its own cell", false, {1.f, 0.f, 1.f}, true, 5, {0, 5}, 1},
        DropCase{"from the grid onto a free cell", false, {3.f, 0.f, 3.f}, true, 15, {0, 15}, 1},
        DropCase{"from the grid onto the head's cell: back to its own",
                 false,
                 {1.f, 0.f, 2.f},
                 false,
                 5,
                 {5, 0},
                 1},
        DropCase{"from the grid far beyond the top edge: the nearest cell",
                 false,
                 {1.2f, 0.f, 40.f},
                 true,
                 13,
                 {0, 13},
                 1},
        DropCase{"from the shop onto a free cell", true, {3.f, 0.f, 3.f}, true, 15, {5, 0, 15}, 0},
        DropCase{"from the shop onto the head's cell: back to the shop",
                 true,
                 {1.f, 0.f, 2.f},
                 false,
                 -1,
                 {5, 0},
                 1},
        DropCase{"from the shop into the sell area", true, kSellAreaAt, false, -1, {5, 0}, 1}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return "Case" + std::to_string(info.index); });

// A part grabbed again, or another part dropped, while a dropped part is still gliding onto its cell
// (the first tenth of its fifth of a second): the landing part holds its cells from the drop, so nothing
// is counted twice and no two parts share a cell.
struct LandingCase {
    const char* name;
    bool fromShop;
    // Where the grab in flight lets the part go; none: it is not grabbed, another crate is dropped on it.
    bool regrab;
    Engine::Vector3 secondDrop;
    std::vector<int> cratesOnTheGrid;
    int cratesInTheShop;
};

std::ostream& operator<<(std::ostream& out, const LandingCase& c) {
    return out << c.name;
}

class AssemblingLandingTest : public AssemblingFixture, public ::testing::WithParamInterface<LandingCase> {
protected:
    PartCellItem* PullOut(int id) {
        ShopItem* card = Card(id);
        card->OnSelect.Raise(card);
        return dynamic_cast<PartCellItem*>(picker->PickedItem());
    }
    // Every cell holds at most the item whose footprint covers it, and every item on the grid covers the
    // cells it names.
    void ExpectOneItemPerCell() const {
        for (int i = 0; i < kSize * kSize; ++i) {
            Cell* cell = grid->GetCell(i);
            int covering = 0;
            for (int j = 0; j < kSize * kSize; ++j) {
                auto* item = grid->GetCell(j)->Child();
                if (item && item->Cell() == grid->GetCell(j) && item->OccupiesCell(cell)) ++covering;
            }
            EXPECT_LE(covering, 1) << "cell " << i;
            if (cell->Child()) {
                EXPECT_TRUE(cell->Child()->OccupiesCell(cell)) << "cell " << i;
            }
        }
    }
};

TEST_P(AssemblingLandingTest, ALandingPartHoldsItsCellsFromTheDrop) {
    const LandingCase& c = GetParam();
    SaveData record;
    record.boughtItemsData[kCrate] = ItemSaveData(1, {5});
    StoreRecord(record);
    StartSystem();

    PartCellItem* item = c.fromShop ? PullOut(kCrate) : dynamic_cast<PartCellItem*>(At(1, 1)->Child());
    ASSERT_NE(item, nullptr);
    if (!c.fromShop) picker->PickItem(item);
    DropAt({3.f, 0.f, 3.f});
    Frames(2);
    ASSERT_GT((item->transform()->position() - At(3, 3)->Position()).Magnitude(), 0.01f) << "still landing";
    EXPECT_EQ(item->Cell(), At(3, 3));
    EXPECT_EQ(At(3, 3)->Child(), item);
    EXPECT_FALSE(At(3, 3)->IsFree());

    if (c.regrab) {
        picker->PickItem(item);
        DropAt(c.secondDrop);
    } else {
        ASSERT_NE(PullOut(kCrate), nullptr);
        bool fits = true;
        picker->OnItemDropped.Subscribe([&](Vorplex::Grid::CellItem*, Cell*, bool f) { fits = f; });
        DropAt({3.f, 0.f, 3.f});
        EXPECT_FALSE(fits) << "the landing part's cell is taken";
    }
    Settle();

    ASSERT_NE(Entry(kCrate), nullptr);
    EXPECT_EQ(Entry(kCrate)->itemsOnTheGrid, c.cratesOnTheGrid);
    EXPECT_EQ(Entry(kCrate)->amountInTheShop, c.cratesInTheShop);
    EXPECT_EQ(Card(kCrate)->Amount(), c.cratesInTheShop);
    EXPECT_EQ(grid->GetItemsCount<PartCellItem>(), static_cast<int>(c.cratesOnTheGrid.size()));
    EXPECT_EQ(Listed().size(), c.cratesOnTheGrid.size());
    ExpectOneItemPerCell();

    // What a restart rebuilds from the stored record is what stood on the grid.
    runtime.SetApplicationFocus(false);
    EXPECT_EQ(ReadStoredRecord(), *system->CurrentSaveData());
}

INSTANTIATE_TEST_SUITE_P(
    AssemblingLandings, AssemblingLandingTest,
    ::testing::Values(
        LandingCase{"from the shop, grabbed in flight and put back in the sell area",
                    true,
                    true,
                    kSellAreaAt,
                    {5},
                    1},
        LandingCase{"from the shop, grabbed in flight and dropped on another cell",
                    true,
                    true,
                    {0.f, 0.f, 3.f},
                    {5, 12},
                    0},
        LandingCase{"from the grid, grabbed in flight and dropped on another cell",
                    false,
                    true,
                    {0.f, 0.f, 3.f},
                    {12},
                    1},
        LandingCase{"from the grid, grabbed in flight and put back in the sell area",
                    false,
                    true,
                    kSellAreaAt,
                    {},
                    2},
        LandingCase{
            "from the shop, and a second crate dropped on the cell it lands on", true, false, {}, {5, 15}, 0},
        LandingCase{
            "from the grid, and a second crate dropped on the cell it lands on", false, false, {}, {15}, 1}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return "Case" + std::to_string(info.index); });

class AssemblingDropBackTest : public AssemblingFixture {};

TEST_F(AssemblingDropBackTest, OntoAnotherPartItFliesBackOverAFifthOfASecondAndStillCounts) {
    SaveData record;
    record.boughtItemsData[kCrate] = ItemSaveData(1, {9});
    record.boughtItemsData[kHead] = ItemSaveData(1, {13});
    record.boughtItemsData[kLeg] = ItemSaveData(1, {5});
    StoreRecord(record);
    StartSystem();
    auto* leg = dynamic_cast<PartCellItem*>(At(1, 1)->Child());
    ASSERT_NE(leg, nullptr);
    std::string message;
    ASSERT_TRUE(assembler->CanCreateRobot(message)) << message;

    picker->PickItem(leg);
    EXPECT_FALSE(assembler->CanCreateRobot(message));
    EXPECT_EQ(message, "No active <b>legs</b> found.");
    DropAt({1.f, 0.f, 3.f});
    const Engine::Vector3 dropped = leg->transform()->position();
    const Engine::Vector3 home = At(1, 1)->Position();

    Frames(6);  // a tenth of a second: on its way
    const float left = (leg->transform()->position() - home).Magnitude();
    EXPECT_GT(left, 0.01f);
    EXPECT_LT(left, (dropped - home).Magnitude());
    EXPECT_NE(Listed().back(), leg);

    Frames(8);
    EXPECT_NEAR((leg->transform()->position() - home).Magnitude(), 0.f, 1e-4f);
    EXPECT_EQ(leg->Cell(), At(1, 1));
    EXPECT_EQ(At(1, 0)->Child(), leg);
    EXPECT_EQ(Listed().back(), leg);
    EXPECT_TRUE(leg->Part()->IsActive());
    EXPECT_TRUE(assembler->CanCreateRobot(message)) << message;
    EXPECT_EQ(*Entry(kLeg), ItemSaveData(1, {5}));
}

}  // namespace
}  // namespace AssemblingTest
