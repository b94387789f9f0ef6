/*
 * Exercises single parts rather than whole drops or records: whether connection rules make a part
 * active and which way it faces, how damage ends its life, and how it learns its item and type.
 * The rule cases put parts straight onto cells, run the check by hand, then read the active flag,
 * the material and the mirrored scale. The damage and trail tests build bare objects and fill in
 * their fields before the object joins the scene, because the starting state is read right after
 * that, with no frame in between.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TrailRenderer.h"
#include "game/Assembling/AssemblingFixture.h"

namespace AssemblingTest {
namespace {

using Type = Vorplex::Shop::ShopItemData::Type;
using Vorplex::AssemlblingSystem::PartFlippable;

// The kind is a catalogue id, and column and row run from 0 to 3: {kHead, 1, 2} is a head on cell
// 2 * 4 + 1 = 9.
struct Placement {
    int kind;
    int column, row;
};

class AssemblingPartTest : public AssemblingFixture {
protected:
    // No record is stored first, so the grid starts empty. The system must run before the first
    // Put, because Place creates its parts through it.
    void SetUp() override {
        AssemblingFixture::SetUp();
        StartSystem();
    }
    PartCellItem* Put(const Placement& p) {
        PartCellItem* item = Place(p.kind, p.column, p.row);
        placed.push_back(item);
        return item;
    }
    // The list is emptied along with the parts, so a later call cannot destruct one twice. Cases
    // reuse cells such as (1, 2), so the parts of one case must be gone before the next places its
    // own.
    void Clear() {
        for (PartCellItem* item : placed) item->Destruct();
        placed.clear();
        Frames(1);
    }
    std::vector<PartCellItem*> placed;
};

TEST_F(AssemblingPartTest, ConnectionRulesDecideWhetherThePartIsActiveAndWhichWayItFaces) {
    struct Case {
        const char* name;
        std::vector<Placement> others;
        // Grid indices, row * 4 + column: 5 is cell (1, 1), directly under the head on (1, 2).
        std::vector<int> lockedCells;
        Placement subject;
        std::optional<std::vector<Rule>> rules;  // instead of the kind's own
        // Opposite to the expected side where a connecting rule must turn the part, and equal to
        // it where no rule connects, so a kept side shows.
        bool startsLeft;
        bool active;
        bool left;  // for flippable parts
    };
    // The arm's own rules are tried in order: a body on its right makes it face left, a body on
    // its left makes it face right. With crates on both sides of (1, 2) the first rule wins and it
    // faces left. A leg on (2, 2) also covers (2, 1), so an arm on (1, 1) finds it one step to the
    // right.
    const Case cases[] = {
        {"no rules: always active", {}, {}, {kCrate, 0, 0}, {}, false, true, false},
        {"a body under the head", {{kCrate, 1, 1}}, {}, {kHead, 1, 2}, {}, false, true, false},
        {"a part of another type under the head",
         {{kAntenna, 1, 1}},
         {},
         {kHead, 1, 2},
         {},
         false,
         false,
         false},
        {"nothing under the head", {}, {}, {kHead, 1, 2}, {}, false, false, false},
        {"a locked, empty cell under the head", {}, {5}, {kHead, 1, 2}, {}, false, false, false},
        {"the path leaves the grid", {{kCrate, 1, 0}}, {}, {kHead, 1, 0}, {}, false, false, false},
        {"a rule without targets connects", {}, {}, {kArm, 3, 3}, {{{{}, true}}}, false, true, true},
        {"both rules connect: the first decides",
         {{kCrate, 0, 2}, {kCrate, 2, 2}},
         {},
         {kArm, 1, 2},
         {},
         false,
         true,
         true},
        {"only the second rule connects", {{kCrate, 0, 2}}, {}, {kArm, 1, 2}, {}, true, true, false},
        {"no rule connects: inactive, the side kept", {}, {}, {kArm, 1, 2}, {}, true, false, true},
        {"every target of a rule must be met",
         {{kCrate, 1, 1}},
         {},
         {kArm, 1, 2},
         {{{{Needs({D::Down}, Type::Body), Needs({D::Up}, Type::Head)}, true}}},
         false,
         false,
         false},
        {"every target met",
         {{kCrate, 1, 1}, {kHead, 1, 3}},
         {},
         {kArm, 1, 2},
         {{{{Needs({D::Down}, Type::Body), Needs({D::Up}, Type::Head)}, true}}},
         false,
         true,
         true},
        {"the lower cell of a two-cell leg",
         {{kLeg, 2, 2}},
         {},
         {kArm, 1, 1},
         {{{{Needs({D::Right}, Type::Leg)}, true}}},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int index : c.lockedCells) grid->GetCell(index)->Lock();
        for (const Placement& p : c.others) Put(p);
        PartCellItem* subject = Put(c.subject);
        // Replaced only once the part stands on its cell, so the check is called by hand below to
        // judge the new rules.
        if (c.rules) subject->connectionRules = *c.rules;
        auto* flippable = dynamic_cast<PartFlippable*>(subject->Part());
        if (flippable) c.startsLeft ? flippable->SetLeft() : flippable->SetRight();

        subject->CheckConnection();
        EXPECT_EQ(subject->Part()->IsActive(), c.active);
        EXPECT_EQ(subject->Part()->model->material, c.active ? activeMaterial : inactiveMaterial);
        if (flippable) {
            EXPECT_EQ(flippable->IsLeft(), c.left);
            // Left is the unmirrored side, with x scale 1; right is its mirror, -1.
            EXPECT_EQ(flippable->transform()->localScale().x, c.left ? 1.f : -1.f);
        }

        Clear();
        for (int index : c.lockedCells) grid->GetCell(index)->Unlock();
    }
}

TEST_F(AssemblingPartTest, FlippingMirrorsTheXScaleOnly) {
    PartCellItem* arm = Put({kArm, 3, 3});
    auto* part = dynamic_cast<PartFlippable*>(arm->Part());
    ASSERT_NE(part, nullptr);
    // Uneven values show that only the sign of x changes: -2 becomes 2, a second SetLeft keeps 2
    // instead of negating it again, and SetRight gives -2.
    part->transform()->SetLocalScale({-2.f, 3.f, 4.f});
    part->SetLeft();
    EXPECT_EQ(part->transform()->localScale(), (Engine::Vector3{2.f, 3.f, 4.f}));
    part->SetLeft();
    EXPECT_EQ(part->transform()->localScale(), (Engine::Vector3{2.f, 3.f, 4.f}));
    part->SetRight();
    EXPECT_TRUE(!part->IsLeft());
    EXPECT_EQ(part->transform()->localScale(), (Engine::Vector3{-2.f, 3.f, 4.f}));
}

// Counts how often the loss reaction runs, which the health value alone cannot show.
struct CountingPart : Part {
    ENGINE_COMPONENT(CountingPart)
    int destroyed = 0;
    void OnDestroyed() override { ++destroyed; }
};

TEST_F(AssemblingPartTest, DamageStopsAtDeathAndTheLossReactionRunsOnce) {
    enum Hit { L, H, D5, D10 };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        float health;
        int destroyed;
    };
    // Starting from 3, light takes 1 and heavy 2. Reaching exactly 0 already counts as death, and
    // health is not clamped: 3 - 10 leaves -7. Two heavy hits give 1, then -1, where it stays
    // whatever follows.
    const Case cases[] = {
        {"a light hit", {L}, 2.f, 0},
        {"light then heavy: exactly 0", {L, H}, 0.f, 1},
        {"below 0 at once", {D10}, -7.f, 1},
        {"hits after death change nothing", {H, H, L, D5, H}, -1.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = Engine::GameObject::Create("Part");
        auto* part = o->AddComponent<CountingPart>();
        part->health = 3.f;
        part->lightDamageAmount = 1.f;
        part->heavyDamageAmount = 2.f;
        scene->AddRootObject(std::move(o));
        EXPECT_EQ(part->CurrentHealth(), 3.f);
        for (Hit hit : c.hits) {
            if (hit == L) part->TakeLightDamage();
            if (hit == H) part->TakeHeavyDamage();
            if (hit == D5) part->TakeDamage(5.f);
            if (hit == D10) part->TakeDamage(10.f);
        }
        EXPECT_FLOAT_EQ(part->CurrentHealth(), c.health);
        EXPECT_EQ(part->IsDestroyed(), c.destroyed > 0);
        EXPECT_EQ(part->destroyed, c.destroyed);
        Engine::Destroy(part->gameObject());
    }
}

TEST_F(AssemblingPartTest, ACreatedPartKnowsItsItemAndAPartOffTheGridLearnsItFromAnother) {
    // Changes the template before the part is made from it, so the new crate starts with 7.
    catalogue[0]->Part()->Part()->health = 7.f;
    PartCellItem* item = Put({kCrate, 2, 2});
    Vorplex::AssemlblingSystem::Part* part = item->Part();
    EXPECT_EQ(part->CurrentHealth(), 7.f);
    EXPECT_EQ(part->InitialMaterial(), activeMaterial);
    EXPECT_EQ(part->PartCellItem(), item);
    EXPECT_EQ(part->PartType(), Type::Body);
    // Leaves the original at 5, so the 7 read from the clone below must come from its full health
    // and not from the current one.
    part->TakeDamage(2.f);

    // A clone of the model under another object starts at full health and stays of the item's type.
    Engine::GameObject* robot = scene->CreateObject("Robot");
    Engine::GameObject* copy = Engine::Instantiate(*part->gameObject(), &robot->transform());
    auto* clone = copy->GetComponent<Vorplex::Body>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->CurrentHealth(), 7.f);
    EXPECT_EQ(clone->PartType(), Type::Body);

    // Being a Body component does not give it a type: without an item the type is empty, and
    // CopyDataFrom brings both.
    auto* loose = robot->CreateChild("Loose")->AddComponent<Vorplex::Body>();
    EXPECT_EQ(loose->PartCellItem(), nullptr);
    EXPECT_EQ(loose->PartType(), std::nullopt);
    loose->CopyDataFrom(*part);
    EXPECT_EQ(loose->PartCellItem(), item);
    EXPECT_EQ(loose->PartType(), Type::Body);
}

TEST_F(AssemblingPartTest, AHeadStartsWithoutItsTrail) {
    auto o = Engine::GameObject::Create("Head");
    auto* trail = o->AddComponent<Engine::TrailRenderer>();
    auto* head = o->AddComponent<Vorplex::Head>();
    head->trailRenderer = trail;
    // A point recorded beforehand makes the count of 0 below prove that the trail was cleared as
    // well as switched off.
    trail->AddPosition({1.f, 2.f, 3.f});
    scene->AddRootObject(std::move(o));
    EXPECT_FALSE(trail->enabled());
    EXPECT_EQ(trail->positionCount(), 0u);
    EXPECT_FALSE(head->IsShot());
    head->ShowTrail();
    EXPECT_TRUE(trail->enabled());
}

}  // namespace
}  // namespace AssemblingTest
