#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "Grid/GridItemsPicker.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/InputController/InputController.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/Grid/GridFixture.h"

namespace GridTest {
namespace {

using Vorplex::Grid::GridItemsPicker;
using D = Direction;

constexpr int kItemsLayer = 8;

// The camera looks straight down on the grid from ten units up; the pointer is the mouse, fed to the real
// input service. Item "Corner" is an L (right and up) on cell (0, 0); "Blocker" sits on (2, 1); cell (0, 3)
// is locked.
class GridItemsPickerTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
        cameraObject->transform().SetPositionAndRotation({1.5f, 10.f, 1.5f},
                                                         Engine::Quaternion::Euler(90.f, 0.f, 0.f));
        camera = cameraObject->AddComponent<Engine::Camera>();
        auto* manager =
            locator->RegisterService<Vorplex::ICameraManager>(std::make_unique<Vorplex::CameraManager>());
        manager->SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());
        locator->RegisterService<Vorplex::IInputController>(
            scene->CreateObject("Input")->AddComponent<Vorplex::InputController>());

        auto o = Engine::GameObject::Create("Picker");
        picker = o->AddComponent<GridItemsPicker>();
        picker->SetGrid(grid);
        picker->itemsLayer = 1u << kItemsLayer;
        scene->AddRootObject(std::move(o));

        corner = PlacePickable("Corner", Shape({{D::Right}, {D::Up}}), At(0, 0));
        blocker = PlacePickable("Blocker", nullptr, At(2, 1));
        At(0, 3)->Lock();
        Frame();  // the picker starts and fetches its services
    }

    TestItem* PlacePickable(const std::string& name, std::shared_ptr<const ShapeData> shape, Cell* cell) {
        TestItem* item = PlaceItem(name, std::move(shape), cell);
        item->gameObject()->SetLayer(kItemsLayer);
        item->gameObject()->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.8f, 0.5f, 0.8f});
        return item;
    }
    void PointAt(const Engine::Vector3& world) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        Engine::Input::State().SetMousePosition({screen.x, screen.y});
    }
    void PointAt(const Cell* cell) { PointAt(cell->Position()); }

    Engine::Camera* camera = nullptr;
    GridItemsPicker* picker = nullptr;
    TestItem* corner = nullptr;
    TestItem* blocker = nullptr;
};

std::vector<Cell*> Cells(const std::vector<Engine::Weak<Cell>>& weak) {
    std::vector<Cell*> cells;
    for (const auto& w : weak) cells.push_back(w.Get());
    return cells;
}

TEST_F(GridItemsPickerTest, PickingTakesTheItemUnderThePointerAndOnlyOneAtATime) {
    std::vector<CellItem*> picked;
    picker->OnItemPicked.Subscribe([&](CellItem* item) { picked.push_back(item); });
    corner->MoveTo({0.f, 0.f, 5.f}, 1.f, nullptr);
    Frame(2);
    Engine::Physics::SyncTransforms();
    PointAt(corner->transform()->position());

    ASSERT_TRUE(picker->TryToPickItem());
    EXPECT_EQ(picked, std::vector<CellItem*>{corner});
    EXPECT_TRUE(picker->IsItemPicked());
    EXPECT_TRUE(picker->IsPicked(corner));
    EXPECT_FALSE(picker->IsPicked(blocker));
    EXPECT_FALSE(Engine::Tweens::IsTweening(corner->transform()));  // its move stopped where it was
    EXPECT_TRUE(Engine::Tweens::IsTweening(corner->PopupId()));
    // Still recorded on its cells while it is dragged.
    EXPECT_EQ(corner->Cell(), At(0, 0));
    EXPECT_EQ(At(1, 0)->Child(), corner);

    PointAt(At(2, 1));
    EXPECT_FALSE(picker->TryToPickItem());
    EXPECT_EQ(picked.size(), 1u);
}

// Fault: a quick flick off a part, pressed and moved within one frame, was picked where the finger had
// got to by the end of the frame: the neighbour under it came away instead of the part pressed.
TEST_F(GridItemsPickerTest, APressAndAQuickMoveInOneFramePickWhatWasPressed) {
    Engine::Physics::SyncTransforms();
    const Engine::Vector3 pressed = camera->WorldToScreenPoint(At(0, 0)->Position());
    const Engine::Vector3 reached = camera->WorldToScreenPoint(At(2, 1)->Position());
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "a finger" : "the mouse");
        Engine::Input& input = Engine::Input::State();
        input.Reset();
        if (touch) {
            input.SetTouch(0, Engine::TouchPhase::Began, {pressed.x, pressed.y});
            input.SetTouch(0, Engine::TouchPhase::Moved, {reached.x, reached.y});
        } else {
            input.SetMousePosition({pressed.x, pressed.y});
            input.SetMouseButton(true);
            input.SetMousePosition({reached.x, reached.y});
        }
        ASSERT_TRUE(picker->TryToPickItem());
        EXPECT_TRUE(picker->IsPicked(corner));
        EXPECT_FALSE(picker->IsPicked(blocker));
        picker->DropItem();
        input.Reset();
        Frame(30);
        Engine::Physics::SyncTransforms();
    }
}

TEST_F(GridItemsPickerTest, NothingIsPickedWhereTheCastFindsNoItemOfTheLayer) {
    TestItem* onBody = PlaceItem("OnBody", nullptr, At(3, 3));
    onBody->gameObject()->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Engine::GameObject* model = onBody->gameObject()->CreateChild("Model");
    model->SetLayer(kItemsLayer);
    model->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.8f, 0.5f, 0.8f});
    blocker->gameObject()->SetLayer(kItemsLayer + 1);
    Frame();
    Engine::Physics::SyncTransforms();

    struct Case {
        const char* name;
        Cell* at;
        CellItem* expected;
    };
    const Case cases[] = {
        {"an empty cell", At(3, 0), nullptr},
        {"an item on another layer", At(2, 1), nullptr},
        {"the collider of a body: the body's object", At(3, 3), onBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.at);
        EXPECT_EQ(picker->TryToPickItem(), c.expected != nullptr);
        EXPECT_EQ(picker->PickedItem(), c.expected);
        picker->DropItem();
    }
}

TEST_F(GridItemsPickerTest, TheDraggedItemCatchesUpWithThePointerAboveThePlaneOnceAFrame) {
    struct Case {
        float responsiveness;
        float share;
    };
    for (const Case& c : {Case{0.1f, 0.585f}, Case{1.f, 0.f}, Case{-1.f, 1.f}}) {
        SCOPED_TRACE(c.responsiveness);
        picker->responsiveness = c.responsiveness;
        picker->PickItem(corner);
        PointAt({3.f, 0.f, 2.f});
        const Engine::Vector3 start = corner->transform()->position();
        const Engine::Vector3 target{3.f, picker->pickedItemOffset, 2.f};
        Frame();
        ExpectNear(corner->transform()->position(), start + (target - start) * c.share, 1e-3f);
        picker->DropItem();
        corner->transform()->SetLocalPosition({});
    }
}

TEST_F(GridItemsPickerTest, FootprintUnderThePointerShowsWhereTheItemWouldFit) {
    enum Shade { S, F };
    struct Case {
        const char* name;
        Engine::Vector3 pointer;
        bool fits;
        std::vector<std::pair<Cell*, Shade>> footprint;
    };
    const Case cases[] = {
        {"moved by one onto its own cells",
         At(1, 0)->Position(),
         true,
         {{At(1, 0), S}, {At(2, 0), S}, {At(1, 1), S}}},
        {"back where it came from",
         At(0, 0)->Position(),
         true,
         {{At(0, 0), S}, {At(1, 0), S}, {At(0, 1), S}}},
        {"over another item", At(1, 1)->Position(), false, {{At(1, 1), S}, {At(2, 1), F}, {At(1, 2), S}}},
        {"over a locked cell", At(0, 2)->Position(), false, {{At(0, 2), S}, {At(1, 2), S}, {At(0, 3), F}}},
        {"sticking out on the right", At(3, 1)->Position(), false, {{At(3, 1), F}, {At(3, 2), F}}},
        {"far off the grid: the nearest cell", {40.f, 0.f, 3.4f}, false, {{At(3, 3), F}}},
        {"between cells, nearer to one",
         {1.6f, 0.f, 2.45f},
         true,
         {{At(2, 2), S}, {At(3, 2), S}, {At(2, 3), S}}},
    };
    picker->PickItem(corner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.pointer);
        picker->TryToDetectOverlappingCells();
        Settle();

        EXPECT_EQ(picker->IsFits(), c.fits);
        std::vector<Cell*> expectedCells;
        for (const auto& [cell, shade] : c.footprint) expectedCells.push_back(cell);
        EXPECT_EQ(Cells(picker->CurrentOverlappingCells()), expectedCells);
        // Footprint cells show their shade; every other cell is back at rest.
        for (const auto& weak : grid->Cells()) {
            const Cell* cell = weak.Get();
            Engine::Color expected = cell->InitialBgColor();
            for (const auto& [footprintCell, shade] : c.footprint)
                if (footprintCell == cell) expected = shade == S ? kSuccess : kFailure;
            SCOPED_TRACE(grid->GetIndex(cell));
            ExpectColor(Bg(cell), expected);
        }
    }
}

TEST_F(GridItemsPickerTest, HoveringOverTheSameCellsForManyFramesChangesNothing) {
    picker->PickItem(corner);
    PointAt(At(1, 0));
    picker->TryToDetectOverlappingCells();
    Settle();
    ASSERT_TRUE(picker->IsFits());
    for (int i = 0; i < 10; ++i) {
        // Small moves that keep the same nearest cell.
        PointAt(At(1, 0)->Position() + Engine::Vector3{0.03f * float(i % 3), 0.f, -0.02f * float(i % 2)});
        picker->TryToDetectOverlappingCells();
        for (const Cell* cell : {At(1, 0), At(2, 0), At(1, 1)}) EXPECT_FALSE(Recolouring(cell));
        EXPECT_TRUE(picker->IsFits());
        Frame();
    }
    ExpectColor(Bg(At(2, 0)), kSuccess);
}

TEST_F(GridItemsPickerTest, DropReportsTheOriginCellAndTheFitThenRestsTheCells) {
    std::vector<std::tuple<CellItem*, Cell*, bool, bool>> dropped;
    picker->OnItemDropped.Subscribe([&](CellItem* item, Cell* cell, bool fits) {
        dropped.emplace_back(item, cell, fits, picker->IsItemPicked());
    });
    picker->PickItem(corner);
    PointAt(At(1, 0));
    picker->TryToDetectOverlappingCells();
    Frame(2);

    picker->DropItem();
    using Drop = std::tuple<CellItem*, Cell*, bool, bool>;
    EXPECT_EQ(dropped, (std::vector<Drop>{{corner, At(1, 0), true, true}}));
    EXPECT_FALSE(picker->IsItemPicked());
    EXPECT_EQ(picker->PickedItem(), nullptr);
    EXPECT_TRUE(picker->CurrentOverlappingCells().empty());
    EXPECT_TRUE(picker->IsFits());  // kept until the next detection
    Settle();
    for (const Cell* cell : {At(1, 0), At(2, 0), At(1, 1)}) ExpectColor(Bg(cell), kUnlocked);

    // Nothing picked: neither a drop nor a detection does anything.
    picker->DropItem();
    picker->TryToDetectOverlappingCells();
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(picker->IsFits());
    EXPECT_FALSE(Recolouring(At(1, 0)));
}

// Over the sell area the drop returns the item to the shop, so no cell may show that it would take it;
// back over the grid the footprint shows again.
TEST_F(GridItemsPickerTest, OverTheSellAreaNoCellShowsAFit) {
    std::vector<std::pair<Cell*, bool>> dropped;
    picker->OnItemDropped.Subscribe(
        [&](CellItem*, Cell* cell, bool fits) { dropped.emplace_back(cell, fits); });
    picker->PickItem(corner);
    PointAt(At(1, 0));
    picker->TryToDetectOverlappingCells();
    Settle();
    ASSERT_TRUE(picker->IsFits());

    corner->MarkInSellArea();
    picker->TryToDetectOverlappingCells();
    Settle();
    EXPECT_FALSE(picker->IsFits());
    EXPECT_TRUE(picker->CurrentOverlappingCells().empty());
    for (const auto& weak : grid->Cells()) {
        SCOPED_TRACE(grid->GetIndex(weak.Get()));
        ExpectColor(Bg(weak.Get()), weak->InitialBgColor());
    }

    corner->MarkAsNotInSellArea();
    picker->TryToDetectOverlappingCells();
    Settle();
    EXPECT_TRUE(picker->IsFits());
    EXPECT_EQ(Cells(picker->CurrentOverlappingCells()), (std::vector<Cell*>{At(1, 0), At(2, 0), At(1, 1)}));
    ExpectColor(Bg(At(2, 0)), kSuccess);

    corner->MarkInSellArea();
    picker->TryToDetectOverlappingCells();
    picker->DropItem();
    EXPECT_EQ(dropped, (std::vector<std::pair<Cell*, bool>>{{nullptr, false}}));
}

// The held item is drawn over the panels (the shop's among them) from its pick to its drop, its model's
// renderers with it; one the drop sends on its way (back to its cell) stays over them until it gets
// there, so it never slips under a panel on the way. Nothing else is.
TEST_F(GridItemsPickerTest, TheHeldItemIsDrawnOverThePanelsUntilItIsDroppedOrHasLanded) {
    auto mesh = std::make_shared<Engine::Mesh>();
    auto* own = corner->gameObject()->AddComponent<Engine::MeshRenderer>(mesh, nullptr);
    auto* model =
        corner->gameObject()->CreateChild("Model")->AddComponent<Engine::MeshRenderer>(mesh, nullptr);
    auto* other = blocker->gameObject()->AddComponent<Engine::MeshRenderer>(mesh, nullptr);
    auto overUi = [&] { return std::vector<bool>{own->overUi, model->overUi, other->overUi}; };
    const std::vector<bool> held{true, true, false}, none{false, false, false};

    picker->PickItem(corner);
    EXPECT_EQ(overUi(), held);
    PointAt(At(1, 0));
    picker->TryToDetectOverlappingCells();
    picker->DropItem();
    EXPECT_EQ(overUi(), none) << "a drop with nowhere to go";

    // Let go where it cannot stay: it flies back to its cell over the panels, and is among the other
    // items once there.
    bool flyBack = true;
    picker->OnItemDropped.Subscribe([&](CellItem* item, Cell*, bool) {
        if (flyBack) item->MoveBackToCell(0.2f);
    });
    corner->transform()->SetPosition({1.f, 1.f, 3.f});
    picker->PickItem(corner);
    picker->DropItem();
    Frame(6);
    EXPECT_EQ(overUi(), held) << "a tenth of a second into the way back";
    // Grabbed again on the way and let go: the new way back keeps it on top until it ends.
    picker->PickItem(corner);
    EXPECT_EQ(overUi(), held);
    picker->DropItem();
    Frame(6);
    EXPECT_EQ(overUi(), held);
    Frame(9);
    EXPECT_EQ(overUi(), none) << "back on its cell";
    EXPECT_FALSE(corner->IsMoving());
    flyBack = false;

    // Handed another item while one is held (a part pulled from the shop): only the new one is on top.
    picker->PickItem(corner);
    picker->PickItem(blocker);
    EXPECT_EQ(overUi(), (std::vector<bool>{false, false, true}));
}

TEST_F(GridItemsPickerTest, TheClosestCellFollowsThePointerOnTheGridPlane) {
    PointAt({2.9f, 0.f, 0.2f});
    EXPECT_EQ(picker->GetClosestCell(), At(3, 0));
    PointAt({-0.3f, 0.f, 2.6f});
    EXPECT_EQ(picker->GetClosestCell(), At(0, 3));
}

}  // namespace
}  // namespace GridTest
