/*
 * Tests the robot assembler on a live grid: parts are placed on cells, and the tests check which
 * ones the assembler lists, which count as active, and what robot it builds from them. Activity
 * comes from how parts sit next to each other, so the column and row of each placement decide the
 * result. Placing and destroying parts changes the list at once, while the connections are worked
 * out later, which is why many tests settle or step frames before they check. The last test covers
 * the adapter that finds the assembler in the scene and connects it to the player controller.
 */
#include <string>
#include <vector>

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "Models/Robot/Robot.h"
#include "RobotContent.h"
#include "Services/PlayerController/PlayerController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/Assembling/AssemblingFixture.h"

namespace AssemblingTest {
namespace {

using Type = Vorplex::Shop::ShopItemData::Type;

// One part to put on the grid: which card kind it comes from and the cell it goes to. Row 1 lies
// under row 2, so a leg at (1, 1), a crate at (1, 2) and a head at (1, 3) form a standing column.
struct Placement {
    int kind;
    int column, row;
};

class RobotAssemblerTest : public AssemblingFixture {
protected:
    // The base fixture has to be set up before the system is started, as the start works on what
    // it prepared.
    void SetUp() override {
        AssemblingFixture::SetUp();
        StartSystem();
    }
    // Places the parts one after another and returns them in the same order. Tests rely on this
    // twice: they address parts by their index in the braces, and they expect the assembler's list
    // to follow the order of placement.
    std::vector<PartCellItem*> PutAll(const std::vector<Placement>& placements) {
        std::vector<PartCellItem*> items;
        for (const Placement& p : placements) items.push_back(Place(p.kind, p.column, p.row));
        return items;
    }
    // Settling afterwards lets the delayed connection update run out, so it can't fall into
    // whatever the caller places next.
    void DestructAll(const std::vector<PartCellItem*>& items) {
        for (PartCellItem* item : items) item->Destruct();
        Settle();
    }
    bool Active(const PartCellItem* item) const { return item->Part()->IsActive(); }
};

// The checks run in a fixed order: body, head, legs. Bodies are counted whether active or not, but
// only active heads and legs count, so a spare head that touches nothing does no harm while a
// spare cabin blocks the robot.
TEST_F(RobotAssemblerTest, CanCreateRobotNamesTheFirstThingMissing) {
    struct Case {
        const char* name;
        std::vector<Placement> parts;
        bool can;
        const char* message;
    };
    // Each row passes the checks before the one it aims at. For example, "no leg" has a crate at
    // (1, 2) with a head on top at (1, 3), so body and head are accepted and the legs message is
    // the first that can appear.
    const Case cases[] = {
        {"an empty grid", {}, false, "No <b>body</b> found."},
        {"two bodies, one of them inactive",
         {{kCrate, 1, 1}, {kCabin, 3, 3}},
         false,
         "More than one <b>body</b> is found. Choose only one."},
        {"a head and a leg without a body", {{kHead, 1, 2}, {kLeg, 1, 1}}, false, "No <b>body</b> found."},
        {"two active heads",
         {{kCrate, 1, 2}, {kHead, 1, 3}, {kAntenna, 3, 3}, {kLeg, 1, 1}},
         false,
         "More than one active <b>head</b> found. Choose only one."},
        {"a head away from the body", {{kCrate, 1, 1}, {kHead, 3, 3}}, false, "No active <b>head</b> found."},
        {"no leg", {{kCrate, 1, 2}, {kHead, 1, 3}}, false, "No active <b>legs</b> found."},
        {"a leg away from the body",
         {{kCrate, 1, 2}, {kHead, 1, 3}, {kLeg, 3, 1}},
         false,
         "No active <b>legs</b> found."},
        {"body, head and leg: arms are optional",
         {{kCrate, 1, 2}, {kHead, 1, 3}, {kLeg, 1, 1}},
         true,
         "Ready!"},
        {"two heads, one of them active",
         {{kCrate, 1, 2}, {kHead, 1, 3}, {kHead, 3, 3}, {kLeg, 1, 1}},
         true,
         "Ready!"},
        {"with two arms",
         {{kCrate, 1, 2}, {kHead, 1, 3}, {kLeg, 1, 1}, {kArm, 0, 2}, {kArm, 2, 2}},
         true,
         "Ready!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PartCellItem*> items = PutAll(c.parts);
        // The starting text differs from every expected message, so a call that leaves the message
        // alone fails the comparison.
        std::string message = "unset";
        EXPECT_EQ(assembler->CanCreateRobot(message), c.can);
        EXPECT_EQ(message, c.message);
        // All cases share one grid and one assembler; parts left behind would be counted in the
        // next case.
        DestructAll(items);
    }
}

TEST_F(RobotAssemblerTest, APickTakesThePartOutOfTheListUntilItIsAttachedAgain) {
    const auto items = PutAll({{kCrate, 1, 2}, {kHead, 1, 3}});
    EXPECT_EQ(Listed(), items);

    // Picking drops the crate from the list straight away, without waiting for a frame.
    picker->PickItem(items[0]);
    EXPECT_EQ(Listed(), std::vector<PartCellItem*>{items[1]});
    // Picking re-evaluates nothing: the head still counts the crate under it.
    EXPECT_TRUE(Active(items[1]));

    DropAt(At(1, 2)->Position());
    Settle();
    // The crate was first and is now last: attaching again appends the part and does not restore
    // its old place.
    EXPECT_EQ(Listed(), (std::vector<PartCellItem*>{items[1], items[0]}));
}

TEST_F(RobotAssemblerTest, OnlyPartItemsOutsideTheSellAreaAreListedAndEachOnce) {
    // A cell item that is not a part, to show that attaching to a cell is not enough to be listed.
    struct Plain : Vorplex::Grid::CellItem {
        ENGINE_COMPONENT(Plain)
    };
    PartCellItem* crate = Place(kCrate, 0, 0);
    // The crate is already on this cell and in the list, so this attach and the direct add below
    // both offer a duplicate.
    crate->AttachTo(At(0, 0));
    assembler->AddCellItem(crate);
    auto* plain = scene->CreateObject("Plain")->AddComponent<Plain>();
    plain->AttachTo(At(1, 0));
    PartCellItem* selling = system->CreatePartFrom(Card(kHead));
    // The mark is set before attaching, so the item is already in the sell area when it reaches
    // the cell.
    selling->MarkInSellArea();
    selling->AttachTo(At(2, 0));
    // Null is ignored on adding, and removing an item that was not listed, like the plain one,
    // changes nothing.
    assembler->AddCellItem(nullptr);
    assembler->RemoveCellItem(plain);

    EXPECT_EQ(Listed(), std::vector<PartCellItem*>{crate});
    assembler->RemoveCellItem(selling);
    assembler->RemoveCellItem(crate);
    // The second removal finds nothing and must leave the list as it is.
    assembler->RemoveCellItem(crate);
    EXPECT_TRUE(Listed().empty());
}

// Destroying a part shortens the list at once but only schedules the connection update, and each
// further destruction restarts the wait. The frame counts show this: at the middle check the first
// destruction is 3 + 2 + 2 = 7 frames old and the last only 2, so nothing has changed yet. Five
// frames later the last one is 7 frames old and the update has run.
TEST_F(RobotAssemblerTest, DestructionsCloseTogetherReevaluateTheConnectionsOnceATenthOfASecondAfterTheLast) {
    const auto items = PutAll({{kCrate, 1, 2}, {kHead, 1, 3}, {kLeg, 1, 1}, {kArm, 0, 2}, {kArm, 2, 2}});
    PartCellItem *crate = items[0], *head = items[1], *leg = items[2];
    for (const PartCellItem* item : items) ASSERT_TRUE(Active(item));
    // Real time counts: a stopped game clock does not hold the update back.
    Engine::Time::SetTimeScale(0.f);

    crate->Destruct();
    EXPECT_EQ(Listed().size(), 4u);
    Frames(3);
    items[3]->Destruct();
    Frames(2);
    items[4]->Destruct();
    EXPECT_EQ(Listed(), (std::vector<PartCellItem*>{head, leg}));

    // 0.1 s after the first destruction: the waiting update was replaced by a later one.
    Frames(2);
    EXPECT_TRUE(Active(head));
    EXPECT_TRUE(Active(leg));
    Frames(5);
    // Without the crate neither head nor leg has a body to connect to, so the single update
    // switches both off.
    EXPECT_FALSE(Active(head));
    EXPECT_FALSE(Active(leg));
    // The wait is a tween keyed to the assembler; none may remain once the update has run.
    EXPECT_FALSE(Engine::Tweens::IsTweening(assembler));
}

TEST_F(RobotAssemblerTest, PartsAreFoundByTypeInListOrder) {
    // The head on (3, 0) has nothing under it; the antenna needs nothing.
    const auto items = PutAll({{kHead, 3, 0}, {kCrate, 1, 1}, {kAntenna, 3, 3}, {kArm, 0, 1}});
    Vorplex::AssemlblingSystem::Part *idle = items[0]->Part(), *antenna = items[2]->Part();
    using Parts = std::vector<Vorplex::AssemlblingSystem::Part*>;

    // The plain search returns the first match even if it is inactive, here the head at index 0.
    // The active search skips it and reaches the antenna, which also has type Head.
    EXPECT_EQ(assembler->FindPartOfType(Type::Head), idle);
    EXPECT_EQ(assembler->FindActivePartOfType(Type::Head), antenna);
    EXPECT_EQ(assembler->FindPartsOfType(Type::Head), (Parts{idle, antenna}));
    EXPECT_EQ(assembler->FindActivePartsOfType(Type::Head), Parts{antenna});
    EXPECT_EQ(assembler->GetActivePartsCount(Type::Head), 1);
    EXPECT_EQ(assembler->FindActivePartOfType(Type::Arm), items[3]->Part());
    // A type that is not on the grid gives null from the single searches and an empty vector or
    // zero from the others.
    EXPECT_EQ(assembler->FindPartOfType(Type::Leg), nullptr);
    EXPECT_TRUE(assembler->FindActivePartsOfType(Type::Leg).empty());
    EXPECT_EQ(assembler->GetActivePartsCount(Type::Leg), 0);
}

TEST_F(RobotAssemblerTest, HidingAndShowingTheListedItems) {
    const auto items = PutAll({{kCrate, 1, 1}, {kHead, 1, 2}});
    // Hiding acts on the items' own game objects and keeps them in the list, which is how the show
    // call finds them again.
    assembler->HideAllCellItems();
    for (const PartCellItem* item : items) EXPECT_FALSE(item->gameObject()->activeSelf());
    assembler->ShowAllCellItems();
    for (const PartCellItem* item : items) EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(RobotAssemblerTest, TheRobotIsBuiltFromCopiesOfTheActivePartsArmsLegsBodyHeadAndSumsTheirValues) {
    // Layer names are global state, so they are set up here for the layer checks below and reset
    // at the end of the test.
    Content::SetUpRobotLayers();
    // The assembler gets only a raw pointer to the template, so this local owner has to outlive
    // the CreateRobot call.
    const auto robotTemplate = Content::BuildRobotTemplate({});
    assembler->robotPrefab = robotTemplate.get();
    auto* player = scene->CreateObject("Player")->AddComponent<Vorplex::PlayerController>();
    assembler->Construct(player, nullptr, nullptr, nullptr);
    // Without a robot there is nothing to launch.
    assembler->LaunchRobot();
    EXPECT_EQ(assembler->CurrentRobot(), nullptr);

    // The placement order is mixed on purpose: head first, and the right arm at (2, 2) before the
    // left at (0, 2). The build order checked below therefore can't be mistaken for plain list
    // order or for column order.
    const std::vector<PartCellItem*> items =
        PutAll({{kHead, 1, 3}, {kArm, 2, 2}, {kCrate, 1, 2}, {kLeg, 1, 1}, {kArm, 0, 2}, {kHead, 3, 3}});
    Settle();
    // Distinct values make a lost part visible in the sum: 0.3 from the body plus 0.1 and 0.2 from
    // the arms gives the 0.6 checked below. The bounce force comes from the one leg.
    static_cast<Vorplex::Body*>(items[2]->Part())->SetSpinBoost(0.3f);
    static_cast<Vorplex::Arm*>(items[1]->Part())->SetSpinBoost(0.1f);
    static_cast<Vorplex::Arm*>(items[4]->Part())->SetSpinBoost(0.2f);
    static_cast<Vorplex::Leg*>(items[3]->Part())->SetBounceForce(40.f);
    ASSERT_FALSE(items[5]->Part()->IsActive()) << "a head away from the body stays behind";

    Vorplex::Robot* robot = assembler->CreateRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(assembler->CurrentRobot(), robot);
    EXPECT_EQ(player->Robot(), robot);
    EXPECT_EQ(robot->transform()->position(), items[2]->Part()->transform()->position());
    EXPECT_FLOAT_EQ(robot->CurrentBounceForce(), 40.f);
    EXPECT_FLOAT_EQ(robot->spinBooster.Speed(), 0.6f);
    // Six parts were placed, but the inactive head at (3, 3) is left out.
    EXPECT_EQ(robot->PartsCount(), 5u);

    // In the damage order: the arms in list order, the leg, the body, the head; each where its part is.
    struct Expected {
        const char* name;
        PartCellItem* item;
        const char* layer;
    };
    const Expected expected[] = {{"Arm0", items[1], "RobotPart"},
                                 {"Arm1", items[4], "RobotPart"},
                                 {"Leg0", items[3], "RobotPart"},
                                 {"Body", items[2], "RobotBody"},
                                 {"Head", items[0], "RobotPart"}};
    ASSERT_EQ(robot->gameObject()->childCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        // Children are created in the damage order, so the index alone must lead to the expected
        // part.
        Engine::GameObject* clone = robot->gameObject()->GetChild(i);
        EXPECT_EQ(clone->name(), expected[i].name);
        EXPECT_EQ(Engine::Physics::LayerToName(clone->layer()), expected[i].layer);
        auto* part = clone->GetComponent<Vorplex::AssemlblingSystem::Part>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->PartCellItem(), expected[i].item) << "the clone knows its item, and so its type";
        EXPECT_NEAR(
            (clone->transform().position() - expected[i].item->Part()->transform()->position()).Magnitude(),
            0.f, 1e-4f);
    }
    // The front part is the first in the damage order, here Arm0.
    EXPECT_EQ(robot->FrontPart(),
              robot->gameObject()->GetChild(0)->GetComponent<Vorplex::AssemlblingSystem::Part>());
    // The grid keeps its parts.
    for (PartCellItem* item : items) EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    EXPECT_EQ(Listed().size(), items.size());

    assembler->LaunchRobot();
    EXPECT_TRUE(robot->IsLaunched());
    EXPECT_EQ(robot->CurrentRotationType(), Vorplex::Robot::RotationType::Auto);
    Engine::Physics::ResetLayers();
}

TEST_F(RobotAssemblerTest, WithoutArmsTheRobotSpinsUpWithTheBodysBoostAlone) {
    const auto robotTemplate = Content::BuildRobotTemplate({});
    assembler->robotPrefab = robotTemplate.get();
    // Same standing column as before but with no arms, so the body's 0.4 must arrive unchanged as
    // the robot's spin speed.
    const std::vector<PartCellItem*> items = PutAll({{kCrate, 1, 2}, {kHead, 1, 3}, {kLeg, 1, 1}});
    Settle();
    static_cast<Vorplex::Body*>(items[0]->Part())->SetSpinBoost(0.4f);
    Vorplex::Robot* robot = assembler->CreateRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_FLOAT_EQ(robot->spinBooster.Speed(), 0.4f);
    EXPECT_TRUE(robot->Arms().empty());
}

// Start pressed a moment after a drop: the part counts from its drop and stands in the robot on its cell,
// not where its glide had got to.
TEST_F(RobotAssemblerTest, APartStillLandingIsBuiltIntoTheRobotWhereItLands) {
    const auto robotTemplate = Content::BuildRobotTemplate({});
    assembler->robotPrefab = robotTemplate.get();
    PutAll({{kCrate, 1, 2}, {kHead, 1, 3}});
    Settle();
    // Raising the card's select event puts a new leg in the picker, the same route a player's
    // choice takes.
    Card(kLeg)->OnSelect.Raise(Card(kLeg));
    auto* leg = dynamic_cast<PartCellItem*>(picker->PickedItem());
    ASSERT_NE(leg, nullptr);
    DropAt({1.f, 0.f, 1.f});
    // One frame starts the glide without finishing it; the assertion below makes sure the leg is
    // still on its way, or the test would prove nothing.
    Frames(1);
    ASSERT_GT((leg->transform()->position() - At(1, 1)->Position()).Magnitude(), 0.01f) << "still landing";
    // Landing, it is drawn over the panels; the robot's copy never is.
    const auto overUi = [](const Engine::GameObject& object) {
        std::vector<Engine::MeshRenderer*> renderers;
        object.GetComponentsInChildren(renderers, true);
        std::vector<bool> over;
        for (const Engine::MeshRenderer* r : renderers) over.push_back(r->overUi);
        return over;
    };
    // The comparisons with all-true and all-false vectors would also pass for an object with no
    // renderers, so this rules that out first.
    ASSERT_FALSE(overUi(*leg->gameObject()).empty());
    EXPECT_EQ(overUi(*leg->gameObject()), std::vector<bool>(overUi(*leg->gameObject()).size(), true));
    std::string message;
    EXPECT_TRUE(assembler->CanCreateRobot(message)) << message;

    Vorplex::Robot* robot = assembler->CreateRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->PartsCount(), 3u);
    // No frame has run since the leg was seen away from its cell, so the assembler itself ended
    // the glide.
    EXPECT_NEAR((leg->transform()->position() - At(1, 1)->Position()).Magnitude(), 0.f, 1e-4f);
    Engine::GameObject* clone = robot->gameObject()->GetChild(0);
    // With no arms the leg comes first in the build order, so it is child 0.
    ASSERT_EQ(clone->name(), "Leg0");
    EXPECT_EQ(overUi(*clone), std::vector<bool>(overUi(*clone).size(), false));
    EXPECT_EQ(overUi(*leg->gameObject()), std::vector<bool>(overUi(*leg->gameObject()).size(), false));
    EXPECT_NEAR((clone->transform().position() - leg->Part()->transform()->position()).Magnitude(), 0.f,
                1e-4f);
}

TEST_F(RobotAssemblerTest, TheAdapterFindsTheTopLevelAssemblerAndSystemAndHandsThePickerOn) {
    // Children are not searched: the assembler under "Holder" comes first but is not taken.
    auto holder = Engine::GameObject::Create("Holder");
    holder->CreateChild("Nested")->AddComponent<Vorplex::RobotAssembler>();
    scene->AddRootObject(std::move(holder));
    auto* adapterObject = scene->CreateObject("Adapter");
    auto* adapter = adapterObject->AddComponent<Vorplex::AssemblingSystemAdapter>();
    auto* player = adapterObject->AddComponent<Vorplex::PlayerController>();
    Vorplex::ICameraManager* cameras = locator->GetService<Vorplex::ICameraManager>();

    adapter->Construct(player, cameras, nullptr, nullptr);
    // Construct only takes the services; the search through the scene happens in Initialize.
    EXPECT_EQ(adapter->RobotAssembler(), nullptr);
    adapter->Initialize();
    EXPECT_EQ(adapter->RobotAssembler(), assembler);
    EXPECT_EQ(adapter->AssemblingSystem(), system);
    EXPECT_EQ(assembler->PlayerController(), player);
    EXPECT_EQ(assembler->CameraManager(), cameras);
    // The player controller was given no picker here, so it can only have come through the
    // adapter.
    EXPECT_EQ(player->GridItemsPicker(), picker);
}

}  // namespace
}  // namespace AssemblingTest
