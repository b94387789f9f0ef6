/*
 * Checks how the pointer's press and release flags become item picks, item drops and changes of a
 * robot's rotation. A test raises one flag on a fake input for a single frame, and the controller
 * acts on it through the picker or the robot it was given. The fixture counts picks and drops from
 * the picker's own events, so tests can also pick an item directly, past the controller. The
 * pointer must be placed over a cell before a press, because the picker looks for the item under
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Grid/GridItemsPicker.h"
#include "Models/CameraAgent.h"
#include "Models/Robot/Robot.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/PlayerController/PlayerController.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/Grid/GridFixture.h"
#include "game/Windows/FakeInputController.h"

namespace {

using GridTest::Cell;
using GridTest::CellItem;
using GridTest::TestItem;
using Vorplex::Grid::GridItemsPicker;

constexpr int kItemsLayer = 8;

// The camera looks straight down on the 4 x 4 grid; item "Piece" sits on cell (1, 1) and the pointer is
// over it. The pointer's flags are set by hand for one frame at a time.
class PlayerControllerTest : public GridTest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
        cameraObject->transform().SetPositionAndRotation({1.5f, 10.f, 1.5f},
                                                         Engine::Quaternion::Euler(90.f, 0.f, 0.f));
        camera = cameraObject->AddComponent<Engine::Camera>();
        cameraManager.SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());

        picker = scene->CreateObject("Picker")->AddComponent<GridItemsPicker>();
        picker->SetGrid(grid);
        // The picker takes a bit mask, 1 << 8 = 256, while SetLayer below takes the plain number
        // 8.
        picker->itemsLayer = 1u << kItemsLayer;
        picker->Construct(&cameraManager, &input);
        picker->OnItemPicked.Subscribe([this](CellItem*) { ++picks; });
        picker->OnItemDropped.Subscribe([this](CellItem*, Cell*, bool) { ++drops; });

        piece = PlaceItem("Piece", nullptr, At(1, 1));
        piece->gameObject()->SetLayer(kItemsLayer);
        piece->gameObject()->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.8f, 0.5f, 0.8f});

        controller = scene->CreateObject("PlayerController")->AddComponent<Vorplex::PlayerController>();
        controller->Construct(&input);
        controller->SetGridItemsPicker(picker);
        Frame();
        // The objects were placed through their transforms; this brings the colliders to the same
        // places before the first pick looks for them.
        Engine::Physics::SyncTransforms();
        PointAt(At(1, 1));
    }
    // Turns a cell's world position into the screen position that a finger on it would have. The
    // depth is dropped, as a pointer has none.
    void PointAt(const Cell* cell) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(cell->Position());
        input.position = {screen.x, screen.y, 0.f};
    }
    // One frame with the given flag raised.
    void Step(bool WindowsTesting::FakeInputController::*flag) {
        // Cleared straight after the frame, so one Step is one press or one release and never a
        // held flag.
        input.*flag = true;
        Frame();
        input.Clear();
    }

    Vorplex::CameraManager cameraManager;
    WindowsTesting::FakeInputController input;
    Engine::Camera* camera = nullptr;
    GridItemsPicker* picker = nullptr;
    TestItem* piece = nullptr;
    Vorplex::PlayerController* controller = nullptr;
    int picks = 0;
    int drops = 0;
};

using Flag = bool WindowsTesting::FakeInputController::*;
// Pointers to the fake's members let Step and the case tables name a flag as a value.
constexpr Flag kDownOnScene = &WindowsTesting::FakeInputController::downOnScene;
constexpr Flag kDownOnUI = &WindowsTesting::FakeInputController::downOnUI;
constexpr Flag kUpOnScene = &WindowsTesting::FakeInputController::upOnScene;
constexpr Flag kUpOnUI = &WindowsTesting::FakeInputController::upOnUI;

TEST_F(PlayerControllerTest, APressOnTheScenePicksAndAReleaseAnywhereDrops) {
    ASSERT_TRUE(controller->IsEnabled()) << "on from the start";
    struct Case {
        const char* name;
        Flag release;
    };
    for (const Case& c :
         {Case{"released over the scene", kUpOnScene}, Case{"released over the UI", kUpOnUI}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so each compares with the counts it started from. The
        // second also shows that a dropped piece can be picked again.
        const int picksBefore = picks, dropsBefore = drops;
        Step(kDownOnScene);
        EXPECT_TRUE(picker->IsPicked(piece));
        EXPECT_EQ(picks, picksBefore + 1);
        // Held: neither flag, nothing more happens.
        Frame(3);
        EXPECT_TRUE(picker->IsPicked(piece));
        Step(c.release);
        EXPECT_FALSE(picker->IsItemPicked());
        EXPECT_EQ(drops, dropsBefore + 1);
    }
}

TEST_F(PlayerControllerTest, APressOverTheUserInterfaceNeverPicksButItsReleaseDrops) {
    Step(kDownOnUI);
    // The pointer is over the piece here, so it is the flag's kind alone that prevents the pick.
    EXPECT_FALSE(picker->IsItemPicked());
    EXPECT_EQ(picks, 0);

    // A shop card put a part on the finger itself; the release over the scene drops it.
    picker->PickItem(piece);
    Step(kUpOnScene);
    EXPECT_FALSE(picker->IsItemPicked());
    EXPECT_EQ(drops, 1);
}

TEST_F(PlayerControllerTest, WhileDisabledPressesAndReleasesDoNothing) {
    controller->Disable();
    Step(kDownOnScene);
    EXPECT_EQ(picks, 0);
    // Picked past the controller, so that there is something a release could drop.
    picker->PickItem(piece);
    Step(kUpOnScene);
    Step(kUpOnUI);
    EXPECT_TRUE(picker->IsPicked(piece));
    EXPECT_EQ(drops, 0);

    controller->Enable();
    // The piece stayed picked all through the disabled time, so the first release after enabling
    // drops it.
    Step(kUpOnUI);
    EXPECT_EQ(drops, 1);
}

TEST_F(PlayerControllerTest, AReleaseWithNothingPickedChangesNothingOnTheGrid) {
    PointAt(At(3, 3));
    Step(kDownOnScene);  // an empty cell: nothing to pick
    ASSERT_FALSE(picker->IsItemPicked());
    Step(kUpOnScene);
    EXPECT_EQ(drops, 0);
    // The item and its cell refer to each other, so both directions are checked.
    EXPECT_EQ(piece->Cell(), At(1, 1));
    EXPECT_EQ(At(1, 1)->Child(), piece);
    EXPECT_TRUE(At(3, 3)->IsFree());
}

TEST_F(PlayerControllerTest, WithoutAPickerOrInputTheStepDoesNothing) {
    // The controller must put up with either partner being null. The picker is given back before
    // the input is taken away, so the second half tests the missing input alone.
    controller->SetGridItemsPicker(nullptr);
    Step(kDownOnScene);
    Step(kUpOnScene);
    EXPECT_EQ(picks + drops, 0);
    controller->SetGridItemsPicker(picker);
    controller->Construct(nullptr);
    Step(kDownOnScene);
    EXPECT_EQ(picks, 0);
}

TEST_F(PlayerControllerTest, DuringARunAPressOnTheSceneCounterRotatesAndAnyReleaseLetsTheRobotSpinOnItsOwn) {
    Engine::GameObject* robotObject = scene->CreateObject("Robot");
    robotObject->transform().SetPosition({50.f, 50.f, 50.f});
    auto* robot = robotObject->AddComponent<Vorplex::Robot>();
    robot->body = robotObject->AddComponent<Engine::Rigidbody>();
    controller->SetRobot(robot);
    // Launching puts the robot into a run; the presses below are then meant for it and not for the
    // grid.
    robot->Launch({1.f, 1.f, 0.f});
    using Rotation = Vorplex::Robot::RotationType;
    struct Case {
        const char* name;
        Flag flag;
        Rotation before;
        Rotation after;
    };
    // Each row sets its own starting rotation, so the rows do not depend on their order. A press
    // counts over the scene only, while a release counts in both places, so a finger that slides
    // onto the UI cannot leave the robot counter-rotating.
    const Case cases[] = {
        {"a press on the scene", kDownOnScene, Rotation::Auto, Rotation::Counter},
        {"a press on the UI", kDownOnUI, Rotation::Auto, Rotation::Auto},
        {"a release on the scene", kUpOnScene, Rotation::Counter, Rotation::Auto},
        {"a release on the UI", kUpOnUI, Rotation::Counter, Rotation::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before == Rotation::Auto)
            robot->StartAutoRotation();
        else
            robot->StartCounterRotation();
        Step(c.flag);
        EXPECT_EQ(robot->CurrentRotationType(), c.after);
    }

    // Switched off, not even a running robot hears the finger.
    controller->Disable();
    // Starts from automatic rotation, so a press that got through would show as counter-rotation.
    robot->StartAutoRotation();
    Step(kDownOnScene);
    EXPECT_EQ(robot->CurrentRotationType(), Rotation::Auto);

    // A destroyed robot is skipped.
    controller->Enable();
    // Destroyed at once and without telling the controller, whose Robot() must then read as null
    // instead of pointing at a dead object.
    Engine::DestroyImmediate(robotObject);
    Step(kDownOnScene);
    Step(kUpOnScene);
    EXPECT_EQ(controller->Robot(), nullptr);
}

}  // namespace
