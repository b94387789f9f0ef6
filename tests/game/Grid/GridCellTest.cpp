/*
 * Checks the grid and its cells: locking, occupancy, searches by index, position or path, change
 * events, highlight colours, copying, and groups of cells that are locked or bought together.
 * Tests work on the fixture's 4 x 4 grid, listed row by row, and build further grids where it
 * matters which grid owns a cell. Cell and group events are shared by the whole class, while a
 * grid has its own event that passes on the changes of its own parts. Destroyed items and colour
 * tweens need frames to finish, whereas locking and attaching show at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "UI/HyperCasualButton.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Grid/GridFixture.h"

namespace GridTest {
namespace {

using GridCellTest = GridFixture;

// A cell is free when it is neither locked nor occupied. One of each leaves 16 - 2 = 14 free
// cells, and the search in index order passes over 0 and 1 and stops at 2.
TEST_F(GridCellTest, ALockedEmptyCellIsNeitherFreeNorCountedAndFreeCellSearchSkipsIt) {
    At(0, 0)->Lock();
    PlaceItem("Item", nullptr, At(1, 0));
    EXPECT_FALSE(At(0, 0)->IsFree());
    EXPECT_EQ(At(0, 0)->Child(), nullptr);
    EXPECT_FALSE(At(1, 0)->IsFree());
    EXPECT_EQ(grid->FreeCellsCount(), kSize * kSize - 2);
    EXPECT_EQ(grid->BusyCellsCount(), 2);
    EXPECT_EQ(grid->GetFreeCell(), At(2, 0));

    // Locked and occupied at once; unlocking frees only the empty one.
    At(1, 0)->Lock();
    // Cell 0 was merely locked and becomes free again; cell 1 still holds its item, so taking its
    // lock off changes nothing for the search.
    At(0, 0)->Unlock();
    At(1, 0)->Unlock();
    EXPECT_EQ(grid->GetFreeCell(), At(0, 0));
    EXPECT_FALSE(At(1, 0)->IsFree());
}

TEST_F(GridCellTest, NoFreeCellMeansTheGridIsNotFree) {
    // Locks alone fill the grid here; there is not a single item on it.
    for (const auto& cell : grid->Cells()) cell->Lock();
    EXPECT_EQ(grid->GetFreeCell(), nullptr);
    EXPECT_EQ(grid->FreeCellsCount(), 0);
    EXPECT_FALSE(grid->IsFree());
}

// The object is destroyed directly, without the item's Destruct, and the cell must still read as
// empty once it is gone.
TEST_F(GridCellTest, AnOccupantWhoseObjectIsDestroyedCountsAsNone) {
    TestItem* item = PlaceItem("Item", nullptr, At(0, 0));
    Engine::Destroy(item->gameObject());
    EXPECT_FALSE(At(0, 0)->IsFree());  // gone only at the end of the frame
    Frame();
    EXPECT_TRUE(At(0, 0)->IsFree());
    EXPECT_EQ(At(0, 0)->Child(), nullptr);
}

// Equal distances go to the lower index, which keeps the result predictable for a point dropped
// exactly between cells.
TEST_F(GridCellTest, ClosestCellTakesTheNearestAndTheEarlierOnATie) {
    struct Case {
        const char* name;
        Engine::Vector3 position;
        int expected;
    };
    // Column 2, row 1 is 1 * 4 + 2 = 6. The far point lies beyond column 0 and row 3, so the
    // corner 12 is nearest. The middle point is equally far from 5, 6, 9 and 10, and 5 wins as the
    // first.
    const Case cases[] = {
        {"on a cell", {2.f, 0.f, 1.f}, 6},
        {"above the plane", {2.1f, 5.f, 0.9f}, 6},
        {"far off the grid", {-40.f, 0.f, 100.f}, 12},
        {"halfway between cells 0 and 1", {0.5f, 0.f, 0.f}, 0},
        {"in the middle of four cells", {1.5f, 0.f, 1.5f}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid->GetClosestCell(c.position), grid->GetCell(c.expected));
        // The closest point is the position of the closest cell, not the spot on the plane under
        // the given point.
        ExpectNear(grid->GetClosestPoint(c.position), grid->GetCell(c.expected)->Position());
    }
    // With no cells there is nothing to be near, and the search answers with null.
    grid->SetCells({});
    EXPECT_EQ(grid->GetClosestCell({}), nullptr);
}

TEST_F(GridCellTest, IndicesBelongToTheirOwnGrid) {
    GridT* other = BuildGrid("Other", {10.f, 0.f, 0.f});
    EXPECT_EQ(grid->GetIndex(At(3, 2)), 11);
    // Cell 11 of another grid has the same place in its own list, so the lookup must go by the
    // cell itself and not by its number or layout.
    EXPECT_EQ(grid->GetIndex(other->GetCell(11)), -1);
    EXPECT_EQ(grid->GetIndex(nullptr), -1);
    EXPECT_TRUE(grid->Contains(At(0, 0)));
    EXPECT_FALSE(grid->Contains(other->GetCell(0)));
    // Valid indices run from 0 to 15; the values just outside on both sides throw instead of
    // giving null.
    EXPECT_THROW(grid->GetCell(-1), std::out_of_range);
    EXPECT_THROW(grid->GetCell(kSize * kSize), std::out_of_range);
}

// Unlike an item's footprint, which goes on from the last cell it reached, a path that has left
// the grid once has no final cell, even if later steps lead back.
TEST_F(GridCellTest, PathWalksNeighbourLinksAndFailsOnceItLeavesTheGrid) {
    using D = Direction;
    struct Case {
        const char* name;
        std::vector<D> steps;
        int expected;  // -1: none
    };
    // The walks start at cell 5. Up and Right go 5, 9, 10. Left twice goes 5, 4 and off the edge;
    // resuming from 4 would end at 6, so the expected null shows that the walk gave up.
    const Case cases[] = {
        {"no steps: the origin", {}, 5},
        {"up and right", {D::Up, D::Right}, 10},
        {"round trip", {D::Left, D::Down, D::Right, D::Up}, 5},
        {"off the left edge and back", {D::Left, D::Left, D::Right, D::Right}, -1},
        {"off the bottom edge and back", {D::Down, D::Down, D::Up}, -1},
        {"an unknown direction is skipped", {D::Right, static_cast<D>(7), D::Up}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeData::Path path;
        for (D d : c.steps) path.steps.push_back({d});
        EXPECT_EQ(path.GetFinalCell(At(1, 1)), c.expected < 0 ? nullptr : grid->GetCell(c.expected));
    }
}

TEST_F(GridCellTest, AttachSeatsTheItemAndFreesItsPreviousCellWithOneChangeForTheNewCell) {
    TestItem* item = PlaceItem("Item", nullptr, At(0, 0));
    // Moved off its cell, so that the zero local position at the end must come from Attach.
    item->transform()->SetPosition({7.f, 3.f, 7.f});
    std::vector<Cell*> changed;
    // Subscribed after the item was placed, so its first attachment is not in the list.
    const auto token = Cell::OnChange.Subscribe([&](Cell* c) { changed.push_back(c); });
    int gridChanges = 0;
    grid->OnChange.Subscribe([&] { ++gridChanges; });

    At(2, 1)->Attach(item);
    Cell::OnChange.Unsubscribe(token);

    // Freeing the previous cell raises no event of its own; a listener hears of the move through
    // the new cell.
    EXPECT_EQ(changed, std::vector<Cell*>{At(2, 1)});
    EXPECT_EQ(gridChanges, 1);
    EXPECT_EQ(At(0, 0)->Child(), nullptr);
    EXPECT_EQ(At(2, 1)->Child(), item);
    EXPECT_EQ(item->Cell(), At(2, 1));
    EXPECT_EQ(item->transform()->parent(), At(2, 1)->transform());
    ExpectNear(item->transform()->localPosition(), {});
}

// The class events reach a grid from other grids too, so it has to sort out the cells and groups
// that are its own.
TEST_F(GridCellTest, GridHearsOnlyItsOwnCellsAndGroupsAndOnlyWhileEnabled) {
    GridT* other = BuildGrid("Other", {10.f, 0.f, 0.f}, {{0, 1}});
    GridT* own = BuildGrid("Own", {-10.f, 0.f, 0.f}, {{0, 1}});
    int changes = 0;
    own->OnChange.Subscribe([&] { ++changes; });
    TestItem* item = MakeItem("Item");

    other->GetCell(0)->Attach(item);
    other->GetCellsGroup(1)->Lock();
    EXPECT_EQ(changes, 0);

    // The item comes from the other grid's cell, yet the own grid counts one change, for its new
    // cell.
    own->GetCell(3)->Attach(item);
    own->GetCellsGroup(1)->Unlock();
    // One for the attachment and one for the group. The group covers two cells, but unlocking it
    // counts once.
    EXPECT_EQ(changes, 2);

    // From here the same kinds of change must go unheard, so the count stays at 2.
    own->gameObject()->SetActive(false);
    own->GetCell(5)->Attach(item);
    own->GetCellsGroup(1)->Lock();
    EXPECT_EQ(changes, 2);
}

// A tenth of a second is six frames at 60 per second: after three the colour is on its way, after
// seven it has arrived.
TEST_F(GridCellTest, ColoursTweenOverATenthOfASecondAndLockingRecoloursAtOnce) {
    Cell* cell = At(1, 1);
    ExpectColor(Bg(cell), kUnlocked);  // set when the cell woke

    cell->HightlightSuccess();
    Frame(3);
    EXPECT_TRUE(Recolouring(cell));
    EXPECT_NE(Bg(cell), kSuccess);
    Frame(4);
    ExpectColor(Bg(cell), kSuccess);

    // A newer change replaces the running one.
    cell->HightlightFailure();
    Frame(2);
    // Starts from a half-mixed failure colour. Had the first tween kept running, it could have
    // pulled the result away from the resting colour.
    cell->Dehighlight();
    Settle();
    ExpectColor(Bg(cell), kUnlocked);

    cell->HightlightFailure();
    Frame(2);
    cell->Lock();
    // Lock ends the running tween as well as setting the colour; a tween left alive would paint
    // over it in the next frames.
    EXPECT_FALSE(Recolouring(cell));
    ExpectColor(Bg(cell), kLocked);
    cell->Dehighlight();  // the resting colour of a locked cell
    Settle();
    ExpectColor(Bg(cell), kLocked);
    // No frame is run before the check, since unlocking sets its colour directly, as locking does.
    cell->Unlock();
    ExpectColor(Bg(cell), kUnlocked);

    cell->HightlightSuccess();
    Frame(2);
    // The immediate variant: the highlight is cut off after two frames and the resting colour is
    // there without a tween.
    cell->DehighlightNow();
    EXPECT_FALSE(Recolouring(cell));
    ExpectColor(Bg(cell), kUnlocked);
}

TEST_F(GridCellTest, SiblingTowardsAPointIsTheCellTwoUnitsThatWay) {
    Cell* cell = At(1, 1);
    // From (1, 0, 1) two units along +x end at (3, 0, 1), which is column 3, row 1. The target's
    // real distance of 4 does not matter.
    EXPECT_EQ(cell->GetSibling({5.f, 0.f, 1.f}), At(3, 1));
    // Two units down end at z = -1, off the grid; the nearest cell there is column 1, row 0.
    EXPECT_EQ(cell->GetSibling({1.f, 0.f, -8.f}), At(1, 0));
    // Two units off the edge the nearest cell is the corner itself.
    EXPECT_EQ(At(0, 0)->GetSibling({-5.f, 0.f, 0.f}), nullptr);
    // No direction: the point lies on the cell, which is never its own sibling.
    EXPECT_EQ(cell->GetSibling(cell->Position()), nullptr);
}

// The plane comes from the grid object's own position and rotation; the tilted grid has no cells
// at all.
TEST_F(GridCellTest, PlaneRunsThroughTheGridAlongItsUpDirection) {
    auto root = Engine::GameObject::Create("Tilted");
    root->transform().SetPosition({0.f, 2.f, 0.f});
    root->transform().SetRotation(Engine::Quaternion::Euler(0.f, 0.f, 90.f));
    auto* tilted = root->AddComponent<GridT>();
    scene->AddRootObject(std::move(root));
    // A quarter turn around z carries up, (0, 1, 0), to (-1, 0, 0). The object is shifted along y,
    // at right angles to that normal, so the distance stays 0.
    ExpectNear(tilted->Plane().normal, {-1.f, 0.f, 0.f});
    EXPECT_NEAR(tilted->Plane().distance, 0.f, 1e-5f);

    ExpectNear(grid->Plane().normal, {0.f, 1.f, 0.f});
    EXPECT_NEAR(grid->Plane().distance, 0.f, 1e-5f);
    GridT* raised = BuildGrid("Raised", {0.f, 3.f, 0.f});
    // The distance is minus the normal times the position: -(1 * 3) = -3.
    EXPECT_NEAR(raised->Plane().distance, -3.f, 1e-5f);
}

TEST_F(GridCellTest, ClearDestroysTheItemsButLeavesTheChildReferencesUntilTheyAreGone) {
    PlaceItem("Wide", Shape({{Direction::Right}}), At(0, 0));
    PlaceItem("Single", nullptr, At(3, 3));
    At(3, 3)->Lock();
    grid->Clear();
    // Destruction is put off to the end of the frame, so code running right after Clear still
    // meets the old items.
    EXPECT_NE(At(0, 0)->Child(), nullptr);
    Frame();
    EXPECT_EQ(grid->BusyCellsCount(), 1);  // the locked cell
    EXPECT_EQ(At(3, 3)->Child(), nullptr);
    EXPECT_EQ(At(1, 0)->Child(), nullptr);
}

// The wide item fills cells 1 and 5 and the other item cell 0. Searches run in index order, so a
// query for the base type finds the other item first and counts 1 + 2 = 3.
TEST_F(GridCellTest, ItemQueriesMeetAMultiCellItemOncePerCell) {
    TestItem* wide = PlaceItem("Wide", Shape({{Direction::Up}}), At(1, 0));
    OtherItem* other = PlaceItem<OtherItem>("Other", nullptr, At(0, 0));
    EXPECT_EQ(grid->GetItem<TestItem>(), wide);
    EXPECT_EQ(grid->GetItems<TestItem>(), (std::vector<TestItem*>{wide, wide}));
    EXPECT_EQ(grid->GetItemsCount<TestItem>(), 2);
    EXPECT_EQ(grid->GetItem<CellItem>(), other);
    EXPECT_EQ(grid->GetItemsCount<CellItem>(), 3);
    // A locked cell's item still counts: only free cells are passed over.
    At(0, 0)->Lock();
    EXPECT_EQ(grid->GetItem<OtherItem>(), other);
}

// References between parts of the grid must lead to the copied parts; one that still led to the
// original would let a change in the copy reach the first grid.
TEST_F(GridCellTest, ACopiedGridIsWiredInsideTheCopy) {
    GridT* copy = Engine::Instantiate(*grid);
    ASSERT_NE(copy, grid);
    ASSERT_EQ(copy->Cells().size(), grid->Cells().size());
    Cell* first = copy->GetCell(0);
    EXPECT_NE(first, At(0, 0));
    EXPECT_EQ(first->Grid(), copy);
    EXPECT_EQ(first->RightSibling(), copy->GetCell(1));
    EXPECT_EQ(first->UpSibling(), copy->GetCell(kSize));
    // The background has to be the renderer on the copied cell's own object, or highlighting the
    // copy would colour the original.
    EXPECT_EQ(first->bg.Get(), first->GetComponent<Engine::SpriteRenderer>());
    EXPECT_EQ(copy->GetIndex(At(0, 0)), -1);
}

// Groups 1 = cells {0, 1}, 2 = cells {1, 2}.
class GridCellsGroupTest : public GridFixture {
protected:
    // The grid of the base fixture stays in the scene at the origin; the member now names the
    // grouped grid ten units along z, so At and the checks work on that one.
    void SetUp() override {
        GridFixture::SetUp();
        grid = BuildGrid("Grouped", {0.f, 0.f, 10.f}, {{0, 1}, {1, 2}});
    }
    CellsGroup* Group(int id) const { return grid->GetCellsGroup(id); }
};

// Cell 1 belongs to both groups. Locking group 1 locks cells 0 and 1; unlocking group 2 then frees
// cell 1 and leaves cell 0 locked.
TEST_F(GridCellsGroupTest, LockingCoversTheCellsAndTheLastGroupToChangeDecidesASharedCell) {
    std::vector<CellsGroup*> changed;
    const auto token = CellsGroup::OnChange.Subscribe([&](CellsGroup* g) { changed.push_back(g); });
    TestItem* item = PlaceItem("Item", nullptr, grid->GetCell(0));

    Group(1)->Lock();
    EXPECT_TRUE(Group(1)->IsLocked());
    EXPECT_TRUE(Group(1)->cover->activeSelf());
    EXPECT_TRUE(grid->GetCell(0)->IsLocked() && grid->GetCell(1)->IsLocked());
    ExpectColor(Bg(grid->GetCell(1)), kLocked);
    EXPECT_EQ(grid->GetCell(0)->Child(), item);  // locking keeps the occupant

    Group(2)->Unlock();
    EXPECT_FALSE(grid->GetCell(1)->IsLocked());
    EXPECT_TRUE(grid->GetCell(0)->IsLocked());
    EXPECT_FALSE(Group(2)->cover->activeSelf());
    // One event per change of a group, in the order of the calls, however many cells it covers.
    EXPECT_EQ(changed, (std::vector<CellsGroup*>{Group(1), Group(2)}));
    CellsGroup::OnChange.Unsubscribe(token);

    Group(1)->cover->SetActive(false);
    // Destroyed at once rather than at the end of the frame, so the group already sees a missing
    // cover in the next calls.
    Engine::DestroyImmediate(Group(1)->cover.Get());
    Group(1)->Unlock();  // no cover: nothing to hide
    Group(1)->Lock();
    EXPECT_TRUE(Group(1)->IsLocked());
}

TEST_F(GridCellsGroupTest, AllGroupsLockAndUnlockAndTheUnlockedIdsRoundTrip) {
    EXPECT_EQ(grid->GetCellsGroup(3), nullptr);
    grid->LockAllCellsGroups();
    // The save data holds the ids of unlocked groups, so it is empty while both are locked.
    EXPECT_TRUE(grid->CreateSaveData().empty());
    // The groups list four cells between them, but cell 1 is in both: three distinct cells are
    // locked and 13 stay free.
    EXPECT_EQ(grid->FreeCellsCount(), kSize * kSize - 3);

    // Groups named in the list are unlocked and the rest locked. No group has the id 9, so it is
    // passed over and does not come back in the save data.
    grid->InitializeCellGroups({2, 9});
    EXPECT_TRUE(Group(1)->IsLocked());
    EXPECT_FALSE(Group(2)->IsLocked());
    EXPECT_EQ(grid->CreateSaveData(), std::vector<int>{2});

    grid->UnlockAllCellsGroups();
    EXPECT_EQ(grid->CreateSaveData(), (std::vector<int>{1, 2}));
    EXPECT_EQ(grid->FreeCellsCount(), kSize * kSize);
}

TEST_F(GridCellsGroupTest, BuyUnlocksAndPaysOnlyWithGemsEnough) {
    // The groups got the currency service from the locator when the grid woke.
    ASSERT_EQ(Group(1)->currencyController, currency);
    struct Case {
        std::uint64_t gems;
        bool unlocked;
        std::uint64_t left;
    };
    // The fixture sets the price to 50: 49 gems buy nothing and are kept, 50 are just enough and
    // leave 0, and 80 leave 30.
    for (const Case& c : {Case{49, false, 49}, Case{50, true, 0}, Case{80, true, 30}}) {
        SCOPED_TRACE(c.gems);
        // Locked anew, because a purchase in the case before leaves the group unlocked.
        Group(1)->Lock();
        currency->Gems().Set(c.gems);
        Group(1)->Buy();
        EXPECT_EQ(!Group(1)->IsLocked(), c.unlocked);
        EXPECT_EQ(currency->Gems().Amount, c.left);
    }
}

TEST_F(GridCellsGroupTest, BuyButtonShowsThePriceAndIsActiveOnlyForAmountsThatReachIt) {
    Engine::GameObject* o = scene->CreateObject("BuyButton");
    o->AddComponent<Engine::RectTransform>();
    auto* text = o->CreateChild("Label")->AddComponent<Engine::Text>();
    auto* button = o->AddComponent<Vorplex::HyperCasualButton>();
    button->SetText(text);
    Group(1)->buyButton = button;
    Group(1)->price = 1200;

    Group(1)->SetButtonText();
    EXPECT_EQ(text->text, "1200");
    struct Case {
        std::uint64_t amount;
        bool active;
    };
    // The amounts lie on both sides of the price and alternate, so the button has to switch off
    // again after it was on. 1199 and 1200 show that reaching the price is enough.
    for (const Case& c : {Case{1199, false}, Case{1200, true}, Case{0, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.amount);
        // The amount is handed in directly; the currency service's balance is not set here.
        Group(1)->UpdateButton(c.amount);
        EXPECT_EQ(button->isInteractive, c.active);
    }
}

}  // namespace
}  // namespace GridTest
