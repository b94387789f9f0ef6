// Rigid bodies: force modes, constraints, continuous detection, kinematic moves, compound bodies from child
// colliders, and bodies added and removed at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

// Builds small scenes, advances them in frames of one step and compares where bodies end up with
// values worked out by hand. The fixture owns a runtime, a loaded scene and a physics world;
// objects get colliders first and usually a Rigidbody after them, which gathers the colliders on
// its object and the children. Forces, velocities and targets are set between frames, and results
// are read after Step. The last test builds these parts itself, because there the world has to
// come after the bodies and go before them.
constexpr float kStep = 0.02f;

// Keeps the listener's own collider for each contact that begins. The list therefore shows how
// many contacts an object heard of and through which shapes.
struct EnterLog : Component, CollisionListener {
    ENGINE_COMPONENT(EnterLog)
    std::vector<Collider*> thisColliders;
    void OnCollisionEnter(const Collision& c) override { thisColliders.push_back(c.thisCollider); }
};

// Compares each axis by itself, so a failure names the component that is off. The failure is
// reported from inside here; the traces in the callers' loops tell which case it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsBodyTest : public ::testing::Test {
protected:
    // The members exist by the time this body runs, so the world is already current when a test
    // adds its first collider.
    PhysicsBodyTest() {
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
    }

    // The box is 1 high and centred at -0.5, which puts its top at y = 0: resting heights can be
    // read as distances from an object's origin to its lowest point. It gets no Rigidbody, so it
    // stays static.
    GameObject* Ground() {
        GameObject* g = scene->CreateObject("Ground");
        g->transform().SetPosition({0.f, -0.5f, 0.f});
        g->AddComponent<BoxCollider>(Vector3{40.f, 1.f, 40.f});
        return g;
    }
    // A body floating in empty space, free of gravity and drag, well apart from the previous ones.
    Rigidbody* FreeBox(float mass, const Vector3& size = Vector3::One()) {
        GameObject* o = scene->CreateObject("Box");
        // Each box stands 10 units beyond the last, so the cases of a loop can share one scene
        // without touching.
        o->transform().SetPosition({10.f * static_cast<float>(placed++), 10.f, 0.f});
        o->AddComponent<BoxCollider>(size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        // Any angular drag would take a little off the spin in each step and spoil the comparisons
        // with exact values.
        rb->SetAngularDrag(0.f);
        return rb;
    }
    // Each frame brings exactly one kStep, so the expected values can count frames as physics
    // steps.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime.Frame(kStep);
    }

    Runtime runtime;
    Scene* scene = nullptr;
    // Declared after the runtime and so destroyed before it: the world lets go of the bodies while
    // they still exist.
    PhysicsWorld world;
    int placed = 0;
};

TEST_F(PhysicsBodyTest, ImpulseAlongTheDiagonalChangesVelocityByForceOverMass) {
    const float force = 6.f;
    const Vector3 direction = Vector3{1.f, 1.f, 0.f}.Normalized();
    for (float mass : {0.25f, 1.f, 3.f, 50.f}) {
        SCOPED_TRACE(mass);
        Rigidbody* rb = FreeBox(mass);
        const Vector3 start = rb->position();
        rb->AddForce(direction * force, ForceMode::Impulse);
        Step();
        // Each of the two axes gets the force divided by the root of 2. For mass 0.25 that is
        // 4.243 / 0.25 = 16.97, for mass 50 only 0.085, so the tolerance below grows with the
        // larger values.
        const float expected = force / std::sqrt(2.f) / mass;
        ExpectNear(rb->velocity(), {expected, expected, 0.f}, 1e-4f * std::max(1.f, expected));
        // The body moves by its new velocity within the same step; using the old one, it would not
        // have moved yet.
        ExpectNear(rb->position(), start + rb->velocity() * kStep, 1e-4f);
    }
}

TEST_F(PhysicsBodyTest, AccelerationTorqueIgnoresMassAndInertia) {
    struct Case {
        float mass;
        Vector3 size;
    };
    const Vector3 torque{0.5f, 1.f, -2.f};
    std::vector<Vector3> inertias;
    for (const Case& c :
         {Case{1.f, {1.f, 1.f, 1.f}}, Case{10.f, {2.f, 0.5f, 1.f}}, Case{0.2f, {0.3f, 3.f, 0.3f}}}) {
        SCOPED_TRACE(c.mass);
        Rigidbody* rb = FreeBox(c.mass, c.size);
        inertias.push_back(rb->inertiaTensor());
        rb->AddTorque(torque, ForceMode::Acceleration);
        Step();
        // Only time counts: the torque times 0.02 gives (0.01, 0.02, -0.04) for all three boxes.
        ExpectNear(rb->angularVelocity(), torque * kStep, 2e-4f);
    }
    // The cases really differ in inertia, several times over.
    EXPECT_GT(inertias[1].x / inertias[2].x, 5.f);
    // A box has m/12 times the sum of its two other sides squared. About y that is 0.167 for the
    // first box and 0.003 for the third; about x the second has 1.04 against the third's 0.15.
    EXPECT_GT(inertias[0].y / inertias[2].y, 2.f);
}

TEST_F(PhysicsBodyTest, ForceModes) {
    // A unit cube of mass 2: inertia m/6 about each axis.
    const float mass = 2.f;
    // With sides of 1, m/12 times (1 + 1) gives 0.333, so a torque of 1 turns the cube three times
    // as fast as its number says.
    const float inertia = mass / 6.f;
    const Vector3 force{3.f, 0.f, 0.f};
    const Vector3 torque{0.f, 0.f, 1.f};
    struct Case {
        ForceMode mode;
        float linear;   // velocity change along x after one step
        float angular;  // angular velocity change about z after one step
    };
    // Force and Acceleration are spread over the step, the other two act whole; Force and Impulse
    // are divided by mass or inertia. Along x this gives 0.03, 0.06, 1.5 and 3, and about z 0.06,
    // 0.02, 3 and 1.
    const Case cases[] = {
        {ForceMode::Force, 3.f / mass * kStep, 1.f / inertia * kStep},
        {ForceMode::Acceleration, 3.f * kStep, 1.f * kStep},
        {ForceMode::Impulse, 3.f / mass, 1.f / inertia},
        {ForceMode::VelocityChange, 3.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = FreeBox(mass);
        rb->AddForce(force, c.mode);
        rb->AddTorque(torque, c.mode);
        Step();
        ExpectNear(rb->velocity(), {c.linear, 0.f, 0.f}, 1e-4f * std::max(1.f, c.linear));
        ExpectNear(rb->angularVelocity(), {0.f, 0.f, c.angular}, 2e-3f * std::max(1.f, c.angular));
        // Force modes only act through the next step: nothing is left over for the one after.
        Step();
        EXPECT_NEAR(rb->velocity().x, c.linear, 1e-4f * std::max(1.f, c.linear));
    }
}

TEST_F(PhysicsBodyTest, FreezeConstraintsHold) {
    using RC = RigidbodyConstraints;
    struct Case {
        RC constraints;
        // The two arrays have opposite senses: true means held here, but free to move in turns.
        bool frozen[3];  // position x, y, z
        bool turns[3];   // may turn about x, y, z
    };
    const Case cases[] = {
        {RC::FreezePositionY, {false, true, false}, {true, true, true}},
        {RC::FreezePositionX | RC::FreezeRotation, {true, false, false}, {false, false, false}},
        {RC::FreezeRotationX | RC::FreezeRotationZ, {false, false, false}, {false, true, false}},
        {RC::FreezeAll, {true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.constraints));
        Rigidbody* rb = FreeBox(1.f);
        // FreeBox switches gravity off. Here it is wanted, so that a frozen y has to hold against
        // a steady pull as well as the single push.
        rb->SetUseGravity(true);
        rb->SetConstraints(c.constraints);
        const Vector3 start = rb->position();
        rb->AddForce({2.f, 2.f, 2.f}, ForceMode::Impulse);
        rb->AddTorque({1.f, 1.f, 1.f}, ForceMode::Impulse);
        // Half a second gives the free axes time to move well past the 0.1 asked for below.
        Step(25);
        const Vector3 moved = rb->position() - start;
        const Vector3 spin = rb->angularVelocity();
        const float m[3] = {moved.x, moved.y, moved.z};
        const float w[3] = {spin.x, spin.y, spin.z};
        // Sizes are compared without their sign, since gravity can carry a free y below its start.
        // A frozen position gets a tiny tolerance, but a frozen turn must be exactly 0.
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            if (c.frozen[axis])
                EXPECT_NEAR(m[axis], 0.f, 1e-5f);
            else
                EXPECT_GT(std::abs(m[axis]), 0.1f);
            if (c.turns[axis])
                EXPECT_GT(std::abs(w[axis]), 0.1f);
            else
                EXPECT_EQ(w[axis], 0.f);
        }
    }
}

TEST_F(PhysicsBodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    // At 200 units a second the ball moves 4 per step, from x = 4 to x = 8. The wall fills only
    // 4.95 to 5.05, so a check at the end of each step never finds them touching.
    struct Case {
        CollisionDetectionMode mode;
        bool compound;  // two small balls on child objects instead of one on the body's object
        bool tunnels;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Discrete, false, true},
        {CollisionDetectionMode::Continuous, false, false},
        {CollisionDetectionMode::ContinuousSpeculative, false, false},
        {CollisionDetectionMode::Discrete, true, true},
        {CollisionDetectionMode::Continuous, true, false},
    };
    for (const Case& c : cases) {
        // Adding 10 keeps the compound cases apart from the single ones of the same mode in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.mode) + (c.compound ? 10 : 0));
        GameObject* wall = scene->CreateObject("Wall");
        wall->transform().SetPosition({5.f, 0.f, 0.f});
        wall->AddComponent<BoxCollider>(Vector3{0.1f, 4.f, 4.f});
        GameObject* ball = scene->CreateObject("Ball");
        if (c.compound) {
            // The balls have radius 0.05 and centres 0.12 apart, so they leave a gap between them.
            // The body's own object has no collider here: the mode has to reach the shapes on its
            // children.
            for (float z : {-0.06f, 0.06f}) {
                GameObject* part = ball->CreateChild("Part");
                part->transform().SetLocalPosition({0.f, 0.f, z});
                part->AddComponent<SphereCollider>(0.05f);
            }
        } else {
            ball->AddComponent<SphereCollider>(0.05f);
        }
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({200.f, 0.f, 0.f});
        Step(5);
        EXPECT_EQ(ball->transform().position().x > 5.f, c.tunnels);
        // Removed at once, not at the end of a frame, because the next case puts its wall and ball
        // in the same places.
        DestroyImmediate(ball);
        DestroyImmediate(wall);
    }
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsMovePositionAndPushesWhatItMeets) {
    Ground();
    GameObject* ball = scene->CreateObject("Ball");
    ball->transform().SetPosition({0.f, 0.5f, 0.f});
    ball->AddComponent<SphereCollider>(0.5f);
    auto* ballBody = ball->AddComponent<Rigidbody>();
    GameObject* paddle = scene->CreateObject("Paddle");
    paddle->transform().SetPosition({-2.f, 0.5f, 0.f});
    paddle->AddComponent<BoxCollider>();
    auto* rb = paddle->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Steps without any target first, to show that a kinematic body neither falls nor drifts.
    Step(10);
    ExpectNear(paddle->transform().position(), {-2.f, 0.5f, 0.f}, 1e-6f);  // gravity leaves it alone

    for (int i = 1; i <= 20; ++i) {
        // Worked out from i rather than added up, so rounding does not build up. Moves of 0.1 per
        // step are 5 units a second. The paddle's front starts at -1.5 and meets the ball's edge
        // at -0.5 after ten of them.
        const Vector3 target{-2.f + 0.1f * static_cast<float>(i), 0.5f, 0.f};
        rb->MovePosition(target);
        // MovePosition only sets a target; the body is there after the step.
        Step();
        ExpectNear(paddle->transform().position(), target, 1e-5f);
    }
    EXPECT_GT(ballBody->velocity().x, 1.f);
    EXPECT_GT(ball->transform().position().x, 0.f);
}

TEST_F(PhysicsBodyTest, CompoundBodyFromChildColliders) {
    GameObject* ground = Ground();
    GameObject* robot = scene->CreateObject("Robot");
    robot->transform().SetPosition({0.f, 3.f, 0.f});
    GameObject* big = robot->CreateChild("Big");
    big->transform().SetLocalPosition({1.5f, 0.f, 0.f});
    auto* bigBox = big->AddComponent<BoxCollider>(Vector3{2.f, 2.f, 2.f});
    GameObject* small = robot->CreateChild("Small");
    // Half a unit lower than the big box, so both undersides lie 1 below the robot's origin and it
    // can stand level at y = 1.
    small->transform().SetLocalPosition({-1.5f, -0.5f, 0.f});
    auto* smallBox = small->AddComponent<BoxCollider>();
    auto* smallLog = small->AddComponent<EnterLog>();
    // Added after the children's colliders, so it has to take up shapes that already exist, not
    // just those added later.
    auto* rb = robot->AddComponent<Rigidbody>();
    auto* robotLog = robot->AddComponent<EnterLog>();

    EXPECT_EQ(bigBox->attachedRigidbody(), rb);
    EXPECT_EQ(smallBox->attachedRigidbody(), rb);
    // Mass follows volume: 8 parts at the big box, 1 at the small one.
    ExpectNear(rb->centerOfMass(), {(8.f * 1.5f - 1.5f) / 9.f, -0.5f / 9.f, 0.f}, 1e-4f);

    // Three seconds, enough for the fall of 2 units and for settling.
    Step(150);
    EXPECT_NEAR(robot->transform().position().y, 1.f, 0.03f);  // both boxes stand on the ground
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped;
    // a value near 1 means the robot has not tipped.
    EXPECT_GT(std::abs(Quaternion::Dot(robot->transform().rotation(), Quaternion::Identity())), 0.999f);
    // The child hears its own contact; the body's object hears both, each with the collider that touched.
    EXPECT_EQ(smallLog->thisColliders, (std::vector<Collider*>{smallBox}));
    // Ends the test if the count is off, since the next line reads both entries. Which box touches
    // first is left open; they only have to differ.
    ASSERT_EQ(robotLog->thisColliders.size(), 2u);
    EXPECT_NE(robotLog->thisColliders[0], robotLog->thisColliders[1]);

    RaycastHit hit;
    // Shot straight down through the middle of the small box, whose top is at 1 - 0.5 + 0.5 = 1.
    // The hit names the child's collider but the parent's body.
    ASSERT_TRUE(Physics::Raycast({-1.5f, 5.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.collider, smallBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 1.f, 0.03f);  // the small box's top
    (void)ground;
}

TEST_F(PhysicsBodyTest, BodyAddedAndRemovedAtRunTime) {
    Ground();
    GameObject* cart = scene->CreateObject("Cart");
    cart->transform().SetPosition({0.f, 4.f, 0.f});
    auto* box = cart->AddComponent<BoxCollider>();
    GameObject* wheel = cart->CreateChild("Wheel");
    // The wheel's lowest point is 0.75 + 0.25 = 1 below the cart's origin, deeper than the box's
    // 0.5, so the wheel is what lands.
    wheel->transform().SetLocalPosition({0.f, -0.75f, 0.f});
    auto* sphere = wheel->AddComponent<SphereCollider>(0.25f);

    Step(10);  // static until it gets a body
    // Exact, because colliders without a body are not moved at all.
    EXPECT_EQ(cart->transform().position().y, 4.f);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // From above, the box's top at 4.5 comes first, well before the wheel.
    ASSERT_TRUE(Physics::Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);

    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Both colliders must know the new body right away, before any step has run.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    Step(10);
    const float falling = cart->transform().position().y;
    EXPECT_LT(falling, 3.9f);
    EXPECT_NEAR(wheel->transform().position().y, falling - 0.75f, 1e-5f);

    Destroy(rb);  // its colliders become static where they are
    Step(20);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Destroy need not act at once, so the cart may fall a little further before its body is gone.
    // From there on the height must not change at all, as the exact comparison after the next
    // steps shows.
    EXPECT_NEAR(cart->transform().position().y, falling, 0.1f);
    const float stopped = cart->transform().position().y;
    Step(20);
    EXPECT_EQ(cart->transform().position().y, stopped);

    // A second body must take up the same colliders again, now from their static state in mid-air.
    cart->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Step(150);
    EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.03f);  // lands on its wheel
}

TEST_F(PhysicsBodyTest, EachShapeRestsOnAMeshGroundAtItsSize) {
    GameObject* ground = scene->CreateObject("Ground");
    // Two triangles make a flat square of 40 by 40 at y = 0. Both list their corners so that their
    // normals point up, towards the falling bodies.
    ground->AddComponent<MeshCollider>()->SetMesh(
        {{-20.f, 0.f, -20.f}, {20.f, 0.f, -20.f}, {-20.f, 0.f, 20.f}, {20.f, 0.f, 20.f}}, {0, 2, 1, 1, 2, 3});
    // The corners of a unit cube around the origin, shared by the two mesh cases.
    const std::vector<Vector3> cube = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f},
                                       {.5f, .5f, -.5f},   {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                       {-.5f, .5f, .5f},   {.5f, .5f, .5f}};
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        // The distance from the lowest point of the shape up to the origin, negative when the
        // shape lies wholly above it.
        float restingY;  // of the object's origin
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>(Vector3{1.f, 2.f, 1.f});
         },
         1.f},
        {"scaled sphere",
         [](GameObject& o) {
             // Doubles the radius of 0.5, so the sphere rests with its centre at 1. A collider
             // that ignored the scale would rest at 0.5.
             o.transform().SetLocalScale({2.f, 2.f, 2.f});
             o.AddComponent<SphereCollider>(0.5f);
         },
         1.f},
        {"standing capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.f); }, 1.f},
        {"lying capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.25f, 2.f, CapsuleAxis::X); },
         0.25f},
        {"capsule off centre",
         [](GameObject& o) {
             // Lying along z, it reaches down by its radius of 0.25 from a centre 0.5 above the
             // origin. Its lowest point is thus 0.25 above the origin, which sinks to -0.25.
             o.AddComponent<CapsuleCollider>(0.25f, 2.f, CapsuleAxis::Z, Vector3{0.f, 0.5f, 0.f});
         },
         -0.25f},
        {"convex mesh",
         [&cube](GameObject& o) {
             o.transform().SetLocalScale({1.f, 0.5f, 1.f});
             auto* mesh = o.AddComponent<MeshCollider>();
             // A convex shape needs only the points, so no triangles are given. The y scale of 0.5
             // halves the half-height to 0.25.
             mesh->SetMesh(cube, {});
             mesh->SetConvex(true);
         },
         0.25f},
        {"triangle mesh on a body becomes its hull",
         [&cube](GameObject& o) {
             // These triangles are far from a closed cube, but they use all four bottom corners,
             // so their hull stands flat at 0.5.
             o.AddComponent<MeshCollider>()->SetMesh(cube, {0, 1, 2, 4, 5, 6, 0, 4, 7});
         },
         0.5f},
    };
    float x = -10.f;  // side by side on the ground
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = scene->CreateObject(c.name);
        // The step is added before use, so the seven shapes stand at x = -7 to 11. The widest is 2
        // across, which leaves gaps at a spacing of 3, and all are over the ground.
        o->transform().SetPosition({x += 3.f, 3.f, 0.f});
        c.build(*o);
        // Without this the standing capsule could topple and rest at another height.
        o->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        Step(100);
        EXPECT_NEAR(o->transform().position().y, c.restingY, 0.02f);
    }
}

TEST_F(PhysicsBodyTest, GravityChangeReachesSleepingBodies) {
    Ground();
    GameObject* box = scene->CreateObject("Box");
    box->transform().SetPosition({0.f, 0.5f, 0.f});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    Step(150);
    // The rest of the test only means something if the body really sleeps: an awake one would
    // follow the new gravity in any case.
    ASSERT_TRUE(rb->IsSleeping());
    // Points up. A sleeping body is left out of the simulation, so the change has to wake it.
    world.SetGravity({0.f, 9.81f, 0.f});
    EXPECT_EQ(Physics::gravity().y, 9.81f);
    // In 0.6 s the box rises by about 1.8 from 0.5 when nothing slows it, clear of the 1.5 asked
    // for.
    Step(30);
    EXPECT_GT(box->transform().position().y, 1.5f);
}

// Stands outside the fixture, whose world would exist before the first collider.
TEST(PhysicsWorldTest, JoinsWhatIsAlreadyEnabledAndLetsGoOnDestruction) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("T", [](Scene&) {});
    Scene* scene = runtime.Scenes().LoadScene("T");
    GameObject* ground = scene->CreateObject("Ground");
    ground->transform().SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>(Vector3{10.f, 1.f, 10.f});
    GameObject* box = scene->CreateObject("Box");
    box->transform().SetPosition({0.f, 2.f, 0.f});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetVelocity({1.f, 0.f, 0.f});  // kept until a world takes the body
    {
        // The world lives only in this block. It has to find the ground and the box by itself,
        // since both were enabled before it.
        PhysicsWorld world;
        EXPECT_EQ(PhysicsWorld::Current(), &world);
        for (int i = 0; i < 100; ++i) runtime.Frame(kStep);
        EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
        // Only the velocity set before the world existed can have moved the box sideways, so this
        // shows it was passed on.
        EXPECT_GT(box->transform().position().x, 0.2f);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    const Vector3 resting = box->transform().position();
    runtime.Frame(kStep);  // no world: nothing moves, and the components do not reach for the old one
    // Compared exactly: with the world gone, not even the smallest movement is left.
    EXPECT_EQ(box->transform().position(), resting);
    // Taking down the collider and body must also work with no world to take them out of.
    DestroyImmediate(box);
}

}  // namespace
