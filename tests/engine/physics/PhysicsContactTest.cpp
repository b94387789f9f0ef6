// Contacts and triggers: enter/stay/exit delivery to the collider's object and its body's object, the
// layer matrix, and listeners that change the world while notifications are delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

// Counts what it hears and keeps the details of the first enter.
struct ContactLog : Component, CollisionListener {
    ENGINE_COMPONENT(ContactLog)

    int enters = 0;
    int stays = 0;
    int exits = 0;
    Collider* firstOther = nullptr;
    Rigidbody* firstOtherBody = nullptr;
    Collider* firstThis = nullptr;
    Vector3 firstNormal;
    Vector3 firstRelativeVelocity;
    std::vector<Collider*> enteredWith;  // thisCollider of each enter
    std::vector<std::string> triggerEvents;
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        // The post-increment lets only the first enter fill the first* fields; later ones just add
        // to the count and the list.
        if (enters++ == 0) {
            firstOther = c.collider;
            firstOtherBody = c.rigidbody;
            firstThis = c.thisCollider;
            // An enter without contact points leaves a zero normal, so a check for a normal of 1
            // or -1 fails instead of reading past the end.
            firstNormal = c.contacts.empty() ? Vector3{} : c.contacts[0].normal;
            firstRelativeVelocity = c.relativeVelocity;
        }
        enteredWith.push_back(c.thisCollider);
        // The callback runs last because it may destroy objects; by then the counts and first
        // details are already recorded.
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnTriggerEnter(Collider& other) override {
        // Events go into one list in order of arrival, so a test can compare order and count at
        // once.
        triggerEvents.push_back("enter:" + other.gameObject()->tag());
    }
    void OnTriggerExit(Collider& other) override {
        triggerEvents.push_back("exit:" + other.gameObject()->tag());
    }
};

class PhysicsContactTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the PhysicsWorld already exists when the scene
    // loads and when a test adds its first collider.
    PhysicsContactTest() {
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
    }
    // Layer names and ignored pairs are set through Physics itself rather than through this
    // fixture's world, so they would carry over into the next test without this reset.
    ~PhysicsContactTest() override { Physics::ResetLayers(); }

    // A 20 x 1 x 20 slab whose top is at y = 0.
    GameObject* Ground() {
        GameObject* g = scene->CreateObject("Ground");
        // The collider is centred on the object, so a height of 1 with the centre at -0.5 puts the
        // top at 0.
        g->transform().SetPosition({0.f, -0.5f, 0.f});
        g->AddComponent<BoxCollider>(Vector3{20.f, 1.f, 20.f});
        return g;
    }
    // The collider keeps its default size. The tests expect the box to rest with its centre at y
    // 0.5, which makes it 1 high.
    GameObject* FallingBox(const std::string& name, const Vector3& at) {
        GameObject* o = scene->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
        return o;
    }
    void Step(int steps = 1) {
        // Tests count stays per call, so a frame of 0.02 s has to amount to exactly one physics
        // step.
        for (int i = 0; i < steps; ++i) runtime.Frame(0.02f);
    }

    Runtime runtime;
    Scene* scene = nullptr;
    PhysicsWorld world;
};

TEST_F(PhysicsContactTest, BoxRestsOnGroundWithEnterOnceStayEveryStepAndExitWhenLifted) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = FallingBox("Box", {0.f, 2.f, 0.f});
    auto* log = box->AddComponent<ContactLog>();
    auto* rb = box->GetComponent<Rigidbody>();

    // 150 frames are 3 s. At gravity near 9.8 the drop of 1.5 takes about 0.55 s, which leaves the
    // rest of the time for settling and falling asleep.
    Step(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
    ASSERT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 0);
    // Seen from the box: the ground, which has no body, pushes up; the box was falling onto it.
    EXPECT_EQ(log->firstOther, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(log->firstOtherBody, nullptr);
    EXPECT_NEAR(log->firstNormal.y, 1.f, 1e-3f);
    // A drop of 1.5 ends at roughly 5.4 units per second, so a bound of 4 leaves room for step
    // error yet rules out a velocity read after the contact has already stopped the box.
    EXPECT_LT(log->firstRelativeVelocity.y, -4.f);
    // Seen from the ground: the mirror image.
    ASSERT_EQ(groundLog->enters, 1);
    EXPECT_EQ(groundLog->firstOtherBody, rb);
    EXPECT_NEAR(groundLog->firstNormal.y, -1.f, 1e-3f);
    EXPECT_GT(groundLog->firstRelativeVelocity.y, 4.f);

    // Resting (asleep by now, too) still counts as touching, every step.
    const int stays = log->stays;
    Step(20);
    // Comparing with the count taken before the 20 steps keeps the check independent of the exact
    // step in which the box landed.
    EXPECT_EQ(log->stays, stays + 20);
    EXPECT_EQ(groundLog->stays, log->stays);

    box->transform().SetPosition({0.f, 10.f, 0.f});
    // Without gravity and with its velocity cleared the box hovers where it was put, which the
    // height check at the end relies on.
    rb->SetUseGravity(false);
    rb->SetVelocity({});
    Step();
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(groundLog->exits, 1);
    // Ten more steps apart must add nothing: the exit is delivered once and stays have stopped.
    Step(10);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->stays, stays + 20);
    EXPECT_NEAR(box->transform().position().y, 10.f, 1e-4f);
}

TEST_F(PhysicsContactTest, BouncinessIsTheAverageOfBothMaterials) {
    struct Case {
        float ball;
        float ground;
        float minRebound;  // highest point after the bounce, as a share of the drop height (bounciness^2)
        float maxRebound;
    };
    // The middle row tells averaging from other rules. Materials 1 and 0 average to 0.5, which
    // returns 0.5 squared, or 0.25, of the drop height, inside 0.12 to 0.4. Taking the larger
    // value would give about 1 and the smaller about 0, both outside.
    const Case cases[] = {{0.f, 0.f, 0.f, 0.05f}, {1.f, 0.f, 0.12f, 0.4f}, {1.f, 1.f, 0.8f, 1.1f}};
    for (const Case& c : cases) {
        // Gives each row its own number in a failure message: 0, 1 and 11.
        SCOPED_TRACE(c.ball + 10.f * c.ground);
        GameObject* ground = Ground();
        ground->GetComponent<BoxCollider>()->SetMaterial({0.6f, c.ground});
        GameObject* ball = scene->CreateObject("Ball");
        ball->transform().SetPosition({0.f, 2.5f, 0.f});
        ball->AddComponent<SphereCollider>(0.5f)->SetMaterial({0.6f, c.ball});
        ball->AddComponent<Rigidbody>();
        auto* log = ball->AddComponent<ContactLog>();
        float highest = 0.f;
        for (int i = 0; i < 100; ++i) {
            Step();
            // Heights count only after the first contact, or the starting height would win.
            // Subtracting the radius of 0.5 measures from the ball's lowest point, which starts 2
            // above the ground; hence the division by 2 below.
            if (log->enters > 0) highest = std::max(highest, ball->transform().position().y - 0.5f);
        }
        EXPECT_GE(highest / 2.f, c.minRebound);
        EXPECT_LE(highest / 2.f, c.maxRebound);
        // All rows share one scene, so the ball and slab must be gone at once, before the next row
        // puts new ones in the same places.
        DestroyImmediate(ball);
        DestroyImmediate(ground);
    }
}

TEST_F(PhysicsContactTest, TriggerReportsEnterAndExitWithTheOtherTag) {
    GameObject* goal = scene->CreateObject("Goal");
    goal->SetTag("Goal");
    goal->AddComponent<BoxCollider>(Vector3{4.f, 1.f, 4.f})->SetIsTrigger(true);
    auto* goalLog = goal->AddComponent<ContactLog>();
    GameObject* ball = scene->CreateObject("Ball");
    ball->SetTag("Player");
    ball->transform().SetPosition({0.f, 3.f, 0.f});
    ball->AddComponent<SphereCollider>(0.25f);
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    // 60 frames are 1.2 s, enough to fall about 7 units from y 3, well past the trigger's
    // underside at -0.5.
    Step(60);
    EXPECT_LT(ball->transform().position().y, -2.f);  // fell straight through: triggers do not push
    // Comparing whole lists also catches a repeated event or an exit that comes before its enter.
    EXPECT_EQ(goalLog->triggerEvents, (std::vector<std::string>{"enter:Player", "exit:Player"}));
    EXPECT_EQ(ballLog->triggerEvents, (std::vector<std::string>{"enter:Goal", "exit:Goal"}));
    EXPECT_EQ(goalLog->enters + ballLog->enters, 0);
}

TEST_F(PhysicsContactTest, IgnoredLayerPairNeverCollides) {
    Physics::SetLayerName(9, "Ghost");
    Physics::SetLayerName(10, "Floor");
    struct Case {
        bool ignore;
        bool fallsThrough;
    };
    // The ignoring case runs first, so the second also shows that passing false restores
    // collisions for a pair that was switched off.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.ignore ? "ignored" : "colliding");
        Physics::IgnoreLayerCollision("Ghost", "Floor", c.ignore);
        // The pair was set as Ghost, Floor (9, 10) and is read back as 10, 9: the order of the two
        // layers must not matter.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(10, 9), c.ignore);
        GameObject* ground = Ground();
        ground->SetLayer(Physics::LayerNameToIndex("Floor"));
        GameObject* box = FallingBox("Box", {0.f, 1.f, 0.f});
        box->SetLayer(Physics::LayerNameToIndex("Ghost"));
        auto* log = box->AddComponent<ContactLog>();
        // In 1.2 s a free fall from y 1 ends near -6, while a box that collides stays at about
        // 0.5, so -1 separates the two clearly.
        Step(60);
        EXPECT_EQ(box->transform().position().y < -1.f, c.fallsThrough);
        EXPECT_EQ(log->enters, c.fallsThrough ? 0 : 1);
        DestroyImmediate(box);
        DestroyImmediate(ground);
    }
}

TEST_F(PhysicsContactTest, SwitchingALayerPairOffLetsARestingBoxFall) {
    Physics::SetLayerName(9, "Ghost");
    GameObject* ground = Ground();
    GameObject* box = FallingBox("Box", {0.f, 0.6f, 0.f});
    auto* log = box->AddComponent<ContactLog>();
    Step(100);
    ASSERT_EQ(log->enters, 1);
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);

    // The ground was never given a layer, so it is on layer 0. The box joins layer 9 only on the
    // next line, after it has landed.
    Physics::IgnoreLayerCollision(0, 9);
    box->SetLayer(9);
    // After 100 steps at rest the body may be asleep, and a sleeping body is not moved until
    // something wakes it.
    box->GetComponent<Rigidbody>()->WakeUp();
    Step();
    // The exit is due in the very next step, although the box has hardly moved: the pair ends
    // because of the layers, not the distance.
    EXPECT_EQ(log->exits, 1);
    Step(50);
    EXPECT_LT(box->transform().position().y, -1.f);
    EXPECT_EQ(log->enters, 1);
    (void)ground;
}

TEST_F(PhysicsContactTest, ListenersMayDestroyAndAddBodiesDuringDelivery) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // Equal heights on either side make both boxes land together, so the first callback changes
    // the world while the second contact is still waiting to be delivered.
    GameObject* left = FallingBox("Left", {-2.f, 1.f, 0.f});
    GameObject* right = FallingBox("Right", {2.f, 1.f, 0.f});
    left->AddComponent<ContactLog>();  // would be called after its object is gone, were that not handled
    right->AddComponent<ContactLog>();
    GameObject* crate = scene->CreateObject("Crate");
    crate->transform().SetPosition({6.f, 3.f, 0.f});
    // With no body yet, the crate is a static collider and hangs at y 3 until the callback gives
    // it one.
    crate->AddComponent<BoxCollider>();
    groundLog->onEnter = [crate](const Collision& c) {
        // The crate's own landing also calls this listener. Returning here keeps the crate alive
        // and lets that landing count as the third enter.
        if (c.gameObject() == crate) return;
        DestroyImmediate(c.gameObject());  // body and collider leave the world at once
        // Two boxes land, so this runs twice; the check adds the body only the first time.
        if (!crate->GetComponent<Rigidbody>()) crate->AddComponent<Rigidbody>();
    };

    Step(40);  // both boxes land in the same step
    // The boxes land after about 16 frames, so by frame 40 the crate has fallen for only some 24
    // of the 36 or so it needs. Its enter is not yet among these.
    EXPECT_EQ(groundLog->enters, 2);
    EXPECT_EQ(scene->Find("Left"), nullptr);
    EXPECT_EQ(scene->Find("Right"), nullptr);
    EXPECT_EQ(groundLog->exits, 0);  // contacts with destroyed colliders end silently
    Step(60);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);  // the body added from the callback fell
    EXPECT_EQ(groundLog->enters, 3);
}

TEST_F(PhysicsContactTest, DeferredDestroyFromTheBodyOwnCallback) {
    Ground();
    GameObject* box = FallingBox("Box", {0.f, 1.f, 0.f});
    auto* log = box->AddComponent<ContactLog>();
    // Destroy only marks the box here, so the object stays valid until the callback has returned;
    // DestroyImmediate in the test above removes it on the spot.
    log->onEnter = [box](const Collision&) { Destroy(box); };
    Step(40);
    EXPECT_EQ(scene->Find("Box"), nullptr);
    // Further steps run after the box is gone, so a reference the world still kept to its body or
    // collider would be used here.
    Step(5);
}

}  // namespace
