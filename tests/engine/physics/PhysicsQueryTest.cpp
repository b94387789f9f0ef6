// Ray and sphere casts: what they hit, where, and what the layer mask and the trigger rule leave out.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

// A layer index, not a mask: queries take the bit 1u << 8.
constexpr int kFarLayer = 8;

// The tests query without ever stepping the world, so colliders, and later changes to their layer
// or trigger flag, must be visible to queries straight away.
class PhysicsQueryTest : public ::testing::Test {
protected:
    // Along +z from the origin: a trigger at z 2.5, a box with its face at z 4, a box on layer 8 with its
    // face at z 9.
    PhysicsQueryTest() {
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        trigger = Place("Trigger", {0.f, 0.f, 2.5f}, 1.f);
        trigger->SetIsTrigger(true);
        nearBox = Place("Near", {0.f, 0.f, 5.f}, 2.f);
        farBox = Place("Far", {0.f, 0.f, 10.f}, 2.f);
        farBox->gameObject()->SetLayer(kFarLayer);
    }

    BoxCollider* Place(const char* name, const Vector3& at, float size) {
        GameObject* o = scene->CreateObject(name);
        // The position is set before the collider is added, so the collider starts out where it
        // belongs.
        o->transform().SetPosition(at);
        return o->AddComponent<BoxCollider>(Vector3{size, size, size});
    }

    Runtime runtime;
    Scene* scene = nullptr;
    PhysicsWorld world;

public:  // the cases below name these members
    // A test body is a class derived from this one, and C++ does not let it form a pointer such as
    // &PhysicsQueryTest::nearBox to a protected member, so these have to be public.
    BoxCollider* trigger = nullptr;
    BoxCollider* nearBox = nullptr;
    BoxCollider* farBox = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastReportsTheFirstSolidHit) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 4 in world units,
    // not 2 as a multiple of the direction. This short overload also passes through the trigger,
    // whose face is at z 2.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &nearBox->gameObject()->transform());
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
}

TEST_F(PhysicsQueryTest, RaycastFiltering) {
    const std::uint32_t farOnly = 1u << kFarLayer;
    struct Case {
        const char* name;
        Vector3 direction;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        // A pointer to member, applied to the running test with this->* when the result is
        // checked.
        BoxCollider* PhysicsQueryTest::*expected;  // none: a miss
        float distance;
    };
    // The limits 3.9 and 4.1 lie on either side of the near face at 4. Layer 3 holds none of the
    // boxes, so that row misses even with triggers included. The last row meets the trigger first,
    // at 2.5 - 0.5 = 2.
    const Case cases[] = {
        {"misses sideways",
         {1.f, 0.f, 0.f},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggerInteraction::Ignore,
         nullptr,
         0.f},
        {"stops short",
         {0.f, 0.f, 1.f},
         3.9f,
         Physics::kAllLayers,
         QueryTriggerInteraction::Ignore,
         nullptr,
         0.f},
        {"reaches",
         {0.f, 0.f, 1.f},
         4.1f,
         Physics::kAllLayers,
         QueryTriggerInteraction::Ignore,
         &PhysicsQueryTest::nearBox,
         4.f},
        {"mask skips the near box",
         {0.f, 0.f, 1.f},
         Physics::kInfinity,
         farOnly,
         QueryTriggerInteraction::Ignore,
         &PhysicsQueryTest::farBox,
         9.f},
        {"mask skips everything",
         {0.f, 0.f, 1.f},
         Physics::kInfinity,
         1u << 3,
         QueryTriggerInteraction::Collide,
         nullptr,
         0.f},
        {"asks for triggers",
         {0.f, 0.f, 1.f},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggerInteraction::Collide,
         &PhysicsQueryTest::trigger,
         2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool hitSomething =
            Physics::Raycast({0.f, 0.f, 0.f}, c.direction, c.maxDistance, c.mask, &hit, c.triggers);
        // A mismatch ends the test here, before a hit that was never filled in is read. An
        // expected miss has nothing further to compare.
        ASSERT_EQ(hitSomething, c.expected != nullptr);
        if (!c.expected) continue;
        EXPECT_EQ(hit.collider, this->*c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(PhysicsQueryTest, SphereCastHitsWhereTheSphereTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, {0.f, 0.f, 1.f}, hit));
    EXPECT_EQ(hit.collider, nearBox);
    // The distance is how far the centre travels: it stops one radius before the face, at 4 - 0.5
    // = 3.5, while the contact point lies on the face itself.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

    // Beside the box, a ray passes and the sphere catches the edge: the centre is 0.4 out, 0.3 short.
    EXPECT_FALSE(Physics::Raycast({1.4f, 0.f, 0.f}, {0.f, 0.f, 1.f}));
    ASSERT_TRUE(Physics::SphereCast({1.4f, 0.f, 0.f}, 0.5f, {0.f, 0.f, 1.f}, hit));
    EXPECT_EQ(hit.collider, nearBox);
    // The box ends at x 1, so the centre passes 0.4 outside it. The sphere touches the edge when
    // the centre is sqrt(0.5² - 0.4²) = 0.3 before z 4, at 3.7. The tolerance is wider than for
    // the head-on hit.
    EXPECT_NEAR(hit.distance, 3.7f, 0.05f);

    // The limit also applies to the centre's travel: 3 is less than the 3.5 needed. The null
    // argument shows that a caller may ask for yes or no only.
    EXPECT_FALSE(
        Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, {0.f, 0.f, 1.f}, 3.f, Physics::kAllLayers, nullptr));
    ASSERT_TRUE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, {0.f, 0.f, 1.f}, Physics::kInfinity,
                                    1u << kFarLayer, &hit));
    EXPECT_EQ(hit.collider, farBox);
    // The mask lets the sphere pass the near box, and the far face at 9 less the radius gives 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 0.01f);
}

TEST_F(PhysicsQueryTest, HitsOnABodyReportTheBody) {
    GameObject* o = scene->CreateObject("Floating");
    o->transform().SetPosition({0.f, 5.f, 0.f});
    auto* ball = o->AddComponent<SphereCollider>(0.5f);
    // The body arrives after the collider, and with no step in between the ray must still report
    // the two together.
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_EQ(hit.rigidbody, rb);
    // The ball's top is at 5 + 0.5 = 5.5, and the ray starts at 10.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
}

}  // namespace
