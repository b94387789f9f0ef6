/*
 * Checks how a board item claims cells, moves, pops, is destroyed and is noticed by a sell area,
 * on the 4 x 4 grid of the shared fixture. A shape is walked from an origin cell to give the
 * item's footprint, and attaching makes those cells and the item refer to one another. Tweens,
 * component starts and the removal of destroyed objects need frames, so a test acts, steps the
 * runtime by hand and then looks. The sell area tests add a trigger and a kinematic body for real
 * contacts, or fill the area's list directly where physics does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Grid/SellArea.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Grid/GridFixture.h"
#include "support/TestSupport.h"

namespace GridTest {
namespace {

using Vorplex::Grid::SellArea;
using D = Direction;

using GridCellItemTest = GridFixture;

// Turns weak references into raw pointers, in the same order, so that a footprint can be compared
// with a plain list. An entry whose cell is gone would show up as null rather than be dropped.
std::vector<Cell*> Cells(const std::vector<Engine::Weak<Cell>>& weak) {
    std::vector<Cell*> cells;
    for (const auto& w : weak) cells.push_back(w.Get());
    return cells;
}

// The footprint starts with the origin, and each path is then walked from the origin again, not
// from the end of the path before it.
TEST_F(GridCellItemTest, FootprintListsEveryReachedCellAndFitsOnlyWhenEveryPathStaysOnTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::vector<D>> paths;
        int originColumn, originRow;
        bool fits;
        std::vector<int> cells;
    };
    // Cells are given as row * 4 + column. The L starts at column 1, row 1, which is 5; Right
    // gives 6 and Up gives 10. In the edge case the walk goes from 2 to 3, the second Right has no
    // neighbour and adds nothing, and Up from 3 gives 7, yet the shape counts as not fitting.
    const Case cases[] = {
        {"no paths, even in a corner", {}, 3, 3, true, {15}},
        {"an L", {{D::Right, D::Up}}, 1, 1, true, {5, 6, 10}},
        {"two paths share no cells", {{D::Right}, {D::Up}}, 0, 0, true, {0, 1, 4}},
        {"overlapping paths repeat cells", {{D::Right}, {D::Right, D::Up}}, 0, 0, true, {0, 1, 1, 5}},
        {"off the edge: the walk goes on from where it stands",
         {{D::Right, D::Right, D::Up}},
         2,
         0,
         false,
         {2, 3, 7}},
        {"off the edge in the second path", {{D::Up}, {D::Down}}, 1, 0, false, {1, 5}},
        {"unknown directions are skipped", {{static_cast<D>(-1), D::Left}}, 1, 0, true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestItem* item = MakeItem("Item", Shape(c.paths));
        Cell* origin = At(c.originColumn, c.originRow);
        std::vector<Cell*> expected;
        for (int i : c.cells) expected.push_back(grid->GetCell(i));

        std::vector<Cell*> resulting{At(3, 3), At(3, 3)};  // stale content is replaced
        EXPECT_EQ(item->CanFit(origin, resulting), c.fits);
        EXPECT_EQ(resulting, expected);
        // The overload without a list has to give the same verdict, and GetCells the same cells
        // even when the shape does not fit.
        EXPECT_EQ(item->CanFit(origin), c.fits);
        EXPECT_EQ(item->GetCells(origin), expected);
    }
}

TEST_F(GridCellItemTest, AttachOccupiesTheFootprintAndReattachingReleasesTheOldCells) {
    std::vector<std::pair<CellItem*, Cell*>> attached;
    // The event belongs to the class, so it reports attachments of other items too. The handler
    // refers to a local list and has to be unsubscribed before that list goes away.
    const auto token = CellItem::OnAttachedToCell.Subscribe([&](CellItem* i, Cell* c) {
        attached.push_back({i, c});
    });
    TestItem* item = MakeItem("Item", Shape({{D::Right}, {D::Up}}));

    item->AttachTo(At(0, 0));
    EXPECT_EQ(item->Cell(), At(0, 0));
    EXPECT_EQ(Cells(item->OccupiedCells()), (std::vector<Cell*>{At(0, 0), At(1, 0), At(0, 1)}));
    // The whole footprint points back to the item, not just the origin cell.
    for (Cell* c : Cells(item->OccupiedCells())) EXPECT_EQ(c->Child(), item);

    item->AttachTo(At(0, 0));  // again on the same cell: cleared and filled anew
    // Three, not six: the old entries are dropped before the new ones are added.
    EXPECT_EQ(item->OccupiedCells().size(), 3u);

    item->AttachTo(At(2, 2));
    EXPECT_EQ(Cells(item->OccupiedCells()), (std::vector<Cell*>{At(2, 2), At(3, 2), At(2, 3)}));
    EXPECT_EQ(At(0, 0)->Child(), nullptr);
    EXPECT_EQ(At(1, 0)->Child(), nullptr);
    EXPECT_EQ(At(0, 1)->Child(), nullptr);
    // The three cells around the first origin no longer count, so the total stays at the size of
    // one footprint.
    EXPECT_EQ(grid->BusyCellsCount(), 3);
    CellItem::OnAttachedToCell.Unsubscribe(token);

    using Entry = std::pair<CellItem*, Cell*>;
    // One event per AttachTo, carrying the origin cell and not the other cells of the footprint.
    // The repeated attachment to the same cell is reported as well.
    EXPECT_EQ(attached, (std::vector<Entry>{{item, At(0, 0)}, {item, At(0, 0)}, {item, At(2, 2)}}));
}

TEST_F(GridCellItemTest, APreassignedCellIsTakenAtStartOnlyWhenTheShapeFits) {
    // The capture has to exist before the frame below, since the message is logged when the items
    // start.
    TestSupport::LogCapture log;
    TestItem* fitting = MakeItem("Fitting", Shape({{D::Up}}), At(1, 1));
    // Column 3 is the right edge, so a step to the Right leaves the grid and the item must stay
    // unattached.
    TestItem* sticking = MakeItem("Sticking", Shape({{D::Right}}), At(3, 0));
    TestItem* loose = MakeItem("Loose");
    EXPECT_EQ(At(1, 1)->Child(), nullptr);  // not before its start
    Frame();

    EXPECT_EQ(At(1, 1)->Child(), fitting);
    EXPECT_EQ(At(1, 2)->Child(), fitting);
    EXPECT_EQ(fitting->transform()->parent(), At(1, 1)->transform());

    EXPECT_EQ(At(3, 0)->Child(), nullptr);
    EXPECT_TRUE(sticking->OccupiedCells().empty());
    EXPECT_EQ(log.Count("error: CellItem.Initialize => can't fit into the pre-assigned Cell."), 1);

    EXPECT_EQ(loose->Cell(), nullptr);
    // Both busy cells belong to the fitting item; the refused one holds not even its origin.
    EXPECT_EQ(grid->BusyCellsCount(), 2);
}

TEST_F(GridCellItemTest, MovesTweenToTheTargetAndReplaceEachOther) {
    TestItem* item = PlaceItem("Item", nullptr, At(1, 1));
    int done = 0;
    // The item sits on its cell at x = 1, so the share below is measured over the 4 units to x =
    // 5.
    const float startX = item->transform()->position().x;
    item->MoveTo({5.f, 0.f, 0.f}, 0.2f, [&] { ++done; });
    // Eased out along a sine: a quarter of the time covers sin(pi/8) of the way, not a quarter of it.
    Frame(3);
    // Three frames are 0.05 s of 0.2 s. The sine of pi/8 is about 0.383, which puts the item near
    // x = 2.53, where a linear move would be at 2.
    const float share = (item->transform()->position().x - startX) / (5.f - startX);
    EXPECT_NEAR(share, std::sin(0.25f * 1.5707963f), 1e-3f) << "at x " << item->transform()->position().x;
    // A new move kills the first one, which then never completes.
    item->MoveTo({1.f, 3.f, 1.f}, 0.2f, nullptr);
    Settle();
    ExpectNear(item->transform()->position(), {1.f, 3.f, 1.f});
    // Settle runs 40 frames, about 0.67 s, well past the end of both moves, so a late callback
    // would have been counted by now.
    EXPECT_EQ(done, 0);

    // Turned away on purpose: the return to the cell has to restore the rotation as well as the
    // position.
    item->transform()->SetRotation(Engine::Quaternion::Euler(0.f, 90.f, 0.f));
    item->MoveBackToCell(0.2f, [&] { ++done; });
    Frame(3);
    EXPECT_TRUE(Engine::Tweens::IsTweening(item->transform()));
    // Stop ends the return without calling its callback, so the count of 1 below comes from the
    // second return alone.
    item->Stop();
    EXPECT_FALSE(Engine::Tweens::IsTweening(item->transform()));
    item->MoveBackToCell(0.2f, [&] { ++done; });
    Settle();
    EXPECT_EQ(done, 1);
    ExpectNear(item->transform()->position(), At(1, 1)->Position());
    ExpectNear(item->transform()->forward(), {0.f, 0.f, 1.f});
}

// This overload takes a share instead of a duration and moves the item within the call, so no
// frame is run. The share is clamped to 0..1: 0.25 of 10 units gives 2.5, -1 gives 0 and 3 gives
// the full 10.
TEST_F(GridCellItemTest, FollowStepMovesAClampedShareOfTheWay) {
    TestItem* item = MakeItem("Item");
    struct Case {
        float smoothness;
        float expectedX;
    };
    for (const Case& c : {Case{0.25f, 2.5f}, Case{-1.f, 0.f}, Case{3.f, 10.f}}) {
        SCOPED_TRACE(c.smoothness);
        // Back to the origin, or a case would start from where the one before it ended.
        item->transform()->SetPosition({});
        item->MoveTo({10.f, 0.f, 0.f}, c.smoothness);
        ExpectNear(item->transform()->position(), {c.expectedX, 0.f, 0.f});
    }
}

// The pop tween is looked up by an id that equal object names share, so starting one for a twin
// ends the one already running.
TEST_F(GridCellItemTest, ItemsWithTheSameObjectNameShareOnePop) {
    TestItem* first = MakeItem("Body");
    TestItem* twin = MakeItem("Body");
    TestItem* other = MakeItem("Leg");
    EXPECT_EQ(first->PopupId(), twin->PopupId());
    EXPECT_NE(first->PopupId(), other->PopupId());

    first->Popup();
    other->Popup();
    Frame(3);
    // Taken in mid-pop, while the scale is above 1, to show later that the kill leaves the scale
    // as it was.
    const float frozen = first->transform()->localScale().x;
    EXPECT_GT(frozen, 1.f);
    twin->Popup();  // kills the first item's pop where it stands
    Settle();
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, frozen);
    EXPECT_FLOAT_EQ(twin->transform()->localScale().x, 1.f);
    // A different name means a different id, so this pop ran undisturbed to its end at normal
    // size.
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 1.f);
}

TEST_F(GridCellItemTest, DestructTellsListenersFirstAndFreesTheCellsOnceTheObjectIsGone) {
    TestItem* item = PlaceItem("Item", Shape({{D::Right}}), At(0, 0));
    item->Popup();
    item->MoveTo({3.f, 0.f, 3.f}, 1.f, nullptr);
    bool objectAliveWhenTold = false;
    const auto token = CellItem::OnDestroyed.Subscribe([&](CellItem* destroyed) {
        // Recorded inside the handler, because a check after Destruct could not tell whether the
        // listener was told before or after the object went inactive.
        objectAliveWhenTold = destroyed == item && destroyed->gameObject()->activeInHierarchy();
    });
    item->Destruct();
    CellItem::OnDestroyed.Unsubscribe(token);
    EXPECT_TRUE(objectAliveWhenTold);
    EXPECT_FALSE(Engine::Tweens::IsTweening(item->transform()));
    EXPECT_FALSE(Engine::Tweens::IsTweening(item->PopupId()));
    // The tweens end within Destruct, but the cells hold on to the item until the object is really
    // removed in the next frame.
    EXPECT_FALSE(At(1, 0)->IsFree());
    Frame();
    EXPECT_TRUE(At(0, 0)->IsFree());
    EXPECT_TRUE(At(1, 0)->IsFree());
}

// A sell area tagged as the items expect, beside the grid at x = 10, and an item with a kinematic body
// (trigger contacts need a body).
class GridSellAreaTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        area = MakeArea("SellArea", CellItem::kSellAreaTag, {10.f, 0.f, 0.f});
        item = MakeItem("Item");
        item->gameObject()->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.8f, 0.5f, 0.8f});
        // Kinematic, so that the item stays where the tests put it and still takes part in trigger
        // contacts.
        item->gameObject()->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    }
    // Builds an area whose collider is a trigger and whose tag the caller picks, so the same setup
    // yields a real sell area or a decoy. The object is put together in full before the scene
    // takes ownership of it.
    SellArea* MakeArea(const std::string& name, const std::string& tag, const Engine::Vector3& at) {
        auto o = Engine::GameObject::Create(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<Engine::BoxCollider>(Engine::Vector3{3.f, 3.f, 3.f})->SetIsTrigger(true);
        auto* group = o->AddComponent<Engine::CanvasGroup>();
        auto* a = o->AddComponent<SellArea>();
        a->canvasGroup = group;
        return scene->AddRootObject(std::move(o))->GetComponent<SellArea>();
    }
    // Contacts are found by stepping physics, so setting the position alone would leave the item
    // and the area with their earlier state.
    void MoveItemTo(const Engine::Vector3& at) {
        item->transform()->SetPosition(at);
        for (int i = 0; i < 3; ++i) runtime.Frame(0.02f);  // a physics step each
    }
    float Alpha() const { return area->canvasGroup->alpha; }

    SellArea* area = nullptr;
    TestItem* item = nullptr;
};

TEST_F(GridSellAreaTest, AnItemIsInsideOnlyWhileItTouchesATriggerWithTheSellAreaTag) {
    SellArea* decoy = MakeArea("Decoy", "Untagged", {-10.f, 0.f, 0.f});
    struct Case {
        const char* name;
        SellArea* target;
        bool inside;
    };
    // Both areas are built alike and differ in tag and place, so a different result can be put
    // down to the tag.
    for (const Case& c : {Case{"tagged", area, true}, Case{"other tag", decoy, false}}) {
        SCOPED_TRACE(c.name);
        MoveItemTo(c.target->transform()->position());
        EXPECT_EQ(item->IsInSellArea(), c.inside);
        EXPECT_EQ(c.target->IsInSellArea(item), c.inside);
        EXPECT_EQ(c.target->Items().size(), c.inside ? 1u : 0u);
        // Far from both areas, so the contact ends and the next case starts with the item outside.
        MoveItemTo({0.f, 0.f, 20.f});
        EXPECT_FALSE(item->IsInSellArea());
        EXPECT_FALSE(c.target->IsInSellArea(item));
    }
}

TEST_F(GridSellAreaTest, ItemsAreListedOnceAndADestroyedItemLeavesTheList) {
    area->AddItem(item);
    area->AddItem(item);
    EXPECT_EQ(area->Items().size(), 1u);
    // Removing twice is allowed: the second call finds nothing to remove.
    area->RemoveItem(item);
    area->RemoveItem(item);
    EXPECT_TRUE(area->Items().empty());

    area->AddItem(item);
    TestItem* other = MakeItem("Other");
    area->AddItem(other);
    // No frame follows, so the entry has to go during Destruct itself, through the area's own
    // listener. The other item must stay listed.
    item->Destruct();
    EXPECT_FALSE(area->IsInSellArea(item));
    EXPECT_TRUE(area->IsInSellArea(other));
}

TEST_F(GridSellAreaTest, ShowAndHideFadeTheOverlayAndHideEndsInactive) {
    area->Initialize();
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(), 0.f);

    area->Show();
    EXPECT_TRUE(area->gameObject()->activeSelf());
    // A quarter of a second lands inside the fade, so the opacity is strictly between its ends.
    Frame(15);
    EXPECT_GT(Alpha(), 0.f);
    EXPECT_LT(Alpha(), 1.f);
    Settle();
    EXPECT_FLOAT_EQ(Alpha(), 1.f);

    area->Hide();
    Frame(15);
    // The object is switched off at the end of the fade, not at the call to Hide; otherwise the
    // fade could not be seen.
    EXPECT_TRUE(area->gameObject()->activeSelf());
    // Shown again before the fade ends: the fade is killed, so the area stays and fades back in.
    area->Show();
    Settle();
    EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.f);

    area->Hide();
    Settle();
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
}

// The shop's hint gives way to the drop label: gone as the overlay starts to show, back at its own
// opacity only once the overlay has faded out, so that the two never read over each other. A pick during
// its return hides it again at once.
TEST_F(GridSellAreaTest, ACoveredGraphicIsGoneWhileTheOverlayShowsAndComesBackAfterIt) {
    auto* hint = scene->CreateObject("Hint")->AddComponent<Engine::Text>();
    hint->color = {0.2f, 0.3f, 0.4f, 0.8f};
    area->AddCovered(hint);
    area->Initialize();
    // Initialize leaves the area hidden, so the covered text must still have its own opacity of
    // 0.8.
    EXPECT_FLOAT_EQ(hint->color.a, 0.8f);

    area->Show();
    EXPECT_EQ(hint->color.a, 0.f) << "at once";
    Settle();
    area->Hide();
    Frame(15);
    EXPECT_GT(Alpha(), 0.f);
    EXPECT_EQ(hint->color.a, 0.f) << "while the overlay fades out";
    // 32 frames since Hide, about 0.53 s: the overlay's fade is over and the text has begun to
    // return.
    Frame(17);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    Frame(6);
    EXPECT_GT(hint->color.a, 0.f) << "coming back";
    EXPECT_LT(hint->color.a, 0.8f);

    // Picked while the text is partly back: it has to vanish at once, and the running return must
    // not bring it back later.
    area->Show();
    EXPECT_EQ(hint->color.a, 0.f);
    Settle();
    EXPECT_EQ(hint->color.a, 0.f) << "its return was cut short";
    area->Hide();
    // Two waits, because the return of the text starts after the overlay's fade and the two times
    // add up.
    Settle();
    Settle();
    EXPECT_FLOAT_EQ(hint->color.a, 0.8f);
    // Hiding works on the opacity alone; the colour set at the start has to survive.
    EXPECT_FLOAT_EQ(hint->color.r, 0.2f);

    // Hidden at once (the start of the scene): back at once.
    area->Show();
    area->HideNow();
    EXPECT_FLOAT_EQ(hint->color.a, 0.8f);
}

// The counterpart of the destroyed item test above: hiding the area ends its listening, so
// Destruct does not take the item off the list.
TEST_F(GridSellAreaTest, AHiddenAreaDoesNotListenForDestroyedItems) {
    area->AddItem(item);
    area->HideNow();
    item->Destruct();
    // Still listed until the object is gone; then the entry reads as none.
    EXPECT_TRUE(area->IsInSellArea(item));
    Frame();
    // Stops the test if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(area->Items().size(), 1u);
    EXPECT_EQ(area->Items()[0].Get(), nullptr);
}

}  // namespace
}  // namespace GridTest
