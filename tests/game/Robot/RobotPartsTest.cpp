// The parts in the run: the head's shot and flight, lost arms and legs falling away and going 2 s of real
// time later, and the arm's swing.
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/Robot/RobotFixture.h"

namespace RobotTest {
namespace {

// Adds a head that belongs to no robot, so a shot can be measured without parts, damage or
// contacts taking part in it.
class RobotPartsTest : public RobotFixture {
protected:
    // A head on its own in the air, turned by `euler`.
    Head* LooseHead(const Vector3& euler = {}) {
        // No rigidbody is added here: the shot is expected to give the head one, and HeadShotTest
        // asserts that it is there before reading its velocity.
        Engine::GameObject* o = scene->CreateObject("Head");
        o->transform().SetPosition({0.f, 50.f, 0.f});
        o->transform().SetEulerAngles(euler);
        o->AddComponent<Engine::BoxCollider>();
        auto* head = o->AddComponent<Head>();
        // A force of 10 on a body of mass 1 makes the expected speeds plain: a multiplier of 1.5
        // must give 15.
        head->shotForce = 10.f;
        return head;
    }
};

// One multiplier handed to Shoot and the factor that must come out of it. The two differ where the
// cap applies: 3 goes in, 2 is expected, so the head leaves at 20 and not at 30.
struct ShotCase {
    const char* name;
    float multiplier;
    float expected;  // of the shot force
};

// ctest shows the case by its name.
void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadShotTest : public RobotPartsTest, public ::testing::WithParamInterface<ShotCase> {};

// No frame runs between the shot and the reads, so gravity has not yet changed the velocity and it
// is purely what the shot gave.
TEST_P(HeadShotTest, TheMultiplierIsCappedAtTwo) {
    Head* head = LooseHead();
    head->Shoot(GetParam().multiplier);
    ASSERT_NE(head->Rigidbody(), nullptr);
    EXPECT_TRUE(head->IsShot());
    EXPECT_EQ(head->Rigidbody()->collisionDetectionMode(),
              Engine::CollisionDetectionMode::ContinuousSpeculative);
    // A fresh body weighs 1: the speed is the impulse.
    EXPECT_NEAR(head->Rigidbody()->velocity().y, 10.f * GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Head, HeadShotTest,
                         ::testing::Values(ShotCase{"one_gives_the_shot_force", 1.f, 1.f},
                                           ShotCase{"one_and_a_half", 1.5f, 1.5f},
                                           ShotCase{"three_is_capped_at_two", 3.f, 2.f}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             // The name becomes part of the test's name, where gtest takes
                             // letters, digits and underscores and no duplicates. A new case needs
                             // a unique name without spaces or dashes.
                             return std::string(info.param.name);
                         });

// The depth share of the shot is dropped, not spread over x and y. With more than 0.3 of the up
// axis pointing into depth, what remains in the plane is at most about 0.954 of it, so the head
// flies slower than 9.54 and not at the full 10.
TEST_F(RobotPartsTest, AHeadTiltedOutOfThePlaneIsShotAlongItsUpAxisWithoutDepth) {
    Head* head = LooseHead({40.f, 0.f, 30.f});
    const Vector3 up = head->transform()->up();
    // Guards the setup: if the tilt gave no real depth, the check for a zero z would pass without
    // proving anything.
    ASSERT_GT(std::abs(up.z), 0.3f);
    head->Shoot(1.f);
    const Vector3 v = head->Rigidbody()->velocity();
    EXPECT_EQ(v.z, 0.f);
    EXPECT_NEAR(v.x, up.x * 10.f, 1e-3f);
    EXPECT_NEAR(v.y, up.y * 10.f, 1e-3f);
}

TEST_F(RobotPartsTest, TheShotFollowsTheBoosterWhichAGroundContactEmpties) {
    struct Case {
        const char* name;
        bool fullBooster;
        bool contactFirst;
        float multiplier;
    };
    // The contact case also starts with a full booster, so its multiplier of 1 can come only from
    // the contact having emptied it. A full booster gives 1.75, still below the head's own cap of
    // 2, so the cap does not hide the value.
    const Case cases[] = {
        {"a full booster", true, false, 1.75f},
        {"an empty booster", false, false, 1.f},
        {"right after a contact", true, true, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* ground = Ground(0.f);
        // Standing on the ground, with no spin boost of its own: the booster only changes when set.
        Robot* robot = NewRobot({0.f, 0.5f, 0.f});
        // Health of 100 lets the body survive the contact. With the default of 1 the hit would
        // take the body and shoot the head before ShootHead is called.
        AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 100.f);
        Head* head = AddPart<Head>(*robot, "Head", {0.f, 1.f, 0.f});
        head->shotForce = 10.f;
        // The first argument is the bounce force. At 0 the launch does not lift the robot, so it
        // stays on the ground and the contact follows within a few frames.
        robot->Initialize(0.f, 0.f);
        Frames(1);
        if (c.fullBooster) robot->spinBooster.SetCurrentValue(1.f);
        if (c.contactFirst) {
            int damages = 0;
            robot->OnDamage.Subscribe([&] { ++damages; });
            // Contacts before the launch are ignored, so the robot has to be launched for the
            // ground to count. The three frames, 0.06 s, must bring exactly one hit.
            robot->Launch({0.f, 1.f, 0.f});
            Frames(3);
            ASSERT_EQ(damages, 1);
            EXPECT_EQ(robot->spinBooster.CurrentValue(), 0.f);
        }
        // Out of the ground's reach first, so only the shot moves the head.
        Engine::Destroy(ground);
        // Destruction is carried out by a frame, so one has to pass before the ground is really
        // gone.
        Frames(1);
        robot->ShootHead(head);
        EXPECT_NEAR(head->Rigidbody()->velocity().y, 10.f * c.multiplier, 1e-3f);
        EXPECT_TRUE(robot->IsHeadShot());
        // Each round builds its own ground and robot, so this one is removed before the next is
        // placed on the same spot.
        Engine::Destroy(robot->gameObject());
        Frames(1);
    }
}

TEST_F(RobotPartsTest, AShotHeadTurnsAlongItsFlightAndItsLossTellsTheRobotWhereItWas) {
    Robot* robot = NewRobot({0.f, 50.f, 0.f});
    robot->Body()->SetUseGravity(false);
    AddPart<Body>(*robot, "Body", {});
    Head* head = AddPart<Head>(*robot, "Head", {0.f, 1.f, 0.f});
    head->Construct(nullptr, robot);
    // The body has the default health of 1 and a heavy hit takes 1, so this one call loses the
    // body and thereby shoots the head.
    robot->TakeDamage(true);
    ASSERT_TRUE(robot->IsHeadShot());
    head->Rigidbody()->SetVelocity({3.f, 4.f, 0.f});
    Frames(1);
    // Its back to the camera, its top along the velocity.
    const Vector3 v = head->Rigidbody()->velocity().Normalized();
    const Vector3 up = head->transform()->up();
    EXPECT_NEAR(Vector3::Dot(up, v), 1.f, 1e-3f);
    EXPECT_NEAR(head->transform()->forward().z, -1.f, 1e-3f);
    // While it flies, the robot is where the head is.
    EXPECT_NEAR((robot->Position() - head->transform()->position()).Magnitude(), 0.f, 1e-4f);

    // Copied before the hit, since the head's transform cannot be relied on once the head is lost.
    // The robot must go on reporting this place.
    const Vector3 lostAt = head->transform()->position();
    robot->TakeDamage(true);
    EXPECT_TRUE(robot->IsDestructed());
    EXPECT_NEAR((robot->Position() - lostAt).Magnitude(), 0.f, 1e-4f);
}

TEST_F(RobotPartsTest, ALostArmFallsThroughEverythingWhileALostLegLandsAndBothGoTwoRealSecondsLater) {
    struct Case {
        const char* name;
        float timeScale;
    };
    // The same real time passes in each round while game time runs fully, at a quarter, or not at
    // all. A removal timed in game time would come too late in the slowed round and not at all in
    // the paused one.
    for (const Case& c : {Case{"at full speed", 1.f}, Case{"slowed down", 0.25f}, Case{"paused", 0.f}}) {
        SCOPED_TRACE(c.name);
        Ground(0.f);
        Robot* robot = NewRobot({0.f, 3.f, 0.f});
        // Keeps the robot in place, so it does not drop to the ground along with the parts it
        // loses.
        robot->Body()->SetIsKinematic(true);
        Arm* arm = AddPart<Arm>(*robot, "Arm", {-1.f, 0.f, 0.f});
        Leg* leg = AddPart<Leg>(*robot, "Leg", {0.f, -1.f, 0.f});
        // Last in the order and with health to spare, so the two hits below take the arm and the
        // leg and the robot itself lives on.
        AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 100.f);
        // The arm and the leg are destroyed during the round, so their raw pointers must not be
        // used after that. The weak references turn false instead and are what the later checks
        // read.
        Engine::Weak<Engine::GameObject> armObject(arm->gameObject()), legObject(leg->gameObject());
        robot->TakeDamage(true);
        robot->TakeDamage(true);
        ASSERT_NE(arm->GetComponent<Engine::Rigidbody>(), nullptr);
        EXPECT_FLOAT_EQ(arm->GetComponent<Engine::Rigidbody>()->mass(), Arm::kLostMass);
        // Without its collider the arm has nothing to meet the ground with, which is why it falls
        // through while the leg lands.
        EXPECT_FALSE(arm->collider->enabled());
        ASSERT_NE(leg->GetComponent<Engine::Rigidbody>(), nullptr);

        Engine::Time::SetTimeScale(c.timeScale);
        Frames(95);  // 1.9 s of real time
        ASSERT_TRUE(armObject);
        ASSERT_TRUE(legObject);
        // Positions are checked at full speed alone. In 1.9 s under a gravity of 20 the arm drops
        // some 36 units, far below -5, while at a quarter speed it would drop only about 2.3. The
        // leg is a box of height 1, so it rests with its centre at 0.5.
        if (c.timeScale == 1.f) {
            EXPECT_LT(armObject->transform().position().y, -5.f);
            EXPECT_NEAR(legObject->transform().position().y, 0.5f, 0.1f);
        }
        // Brings the total to 101 frames, 2.02 s, just past the two seconds.
        Frames(6);
        EXPECT_FALSE(armObject);
        EXPECT_FALSE(legObject);
        // Put back before the cleanup frame, so that frame and the next round's setup run at
        // normal speed.
        Engine::Time::SetTimeScale(1.f);
        Engine::Destroy(robot->gameObject());
        Frames(1);
    }
}

TEST_F(RobotPartsTest, ALostLegThatLandsStillJumpsTheRobotAndLightlyHurtsTheFrontPart) {
    Ground(0.f);
    Robot* robot = NewRobot({0.f, 6.f, 0.f});
    // Without gravity and with a launch of no direction the robot hangs in the air, so the ground
    // contacts come from the lost leg and not from the robot.
    robot->Body()->SetUseGravity(false);
    robot->Initialize(30.f, 0.f);
    Leg* first = AddPart<Leg>(*robot, "First", {0.f, -1.f, 0.f}, {1.f, 1.f, 1.f}, 1.f);
    // Heavy and light amounts differ on purpose: a light hit leaves 9 of the 10 health and a heavy
    // one 7, so the final check can tell them apart.
    Leg* second = AddPart<Leg>(*robot, "Second", {0.5f, -1.f, 0.f}, {0.5f, 1.f, 1.f}, 10.f, 3.f, 1.f);
    robot->Launch({0.f, 0.f, 0.f});
    robot->TakeDamage(true);
    ASSERT_TRUE(first->IsDestroyed());
    ASSERT_EQ(robot->FrontPart(), second);
    int jumps = 0;
    robot->OnJump.Subscribe([&](Robot*) { ++jumps; });

    // 1.2 s is enough for the leg to fall about 4.5 units, which takes some 0.67 s, and is still
    // short of the 2 s after which it is removed.
    Frames(60);
    EXPECT_GE(jumps, 1);
    // The number of landings is left open, so the damage is tied to the jumps: after two jumps the
    // health must be 8.
    EXPECT_EQ(second->CurrentHealth(), 10.f - jumps * second->lightDamageAmount);
}

TEST_F(RobotPartsTest, AnArmSwingsOutPastTheEndAndAResetStartsBackFromWhereItIs) {
    Robot* robot = NewRobot();
    Arm* arm = AddPart<Arm>(*robot, "Arm", {});
    Engine::GameObject* pivot = arm->gameObject()->CreateChild("Pivot");
    arm->pivot = pivot;

    // At 1.2 the pivot stands at finalRotation, read back with a full turn added; at 0 it stands
    // at startingRotation.
    arm->SetCurrentFakeRotation(1.2f);
    arm->UpdateRotation();
    EXPECT_NEAR(pivot->transform().localEulerAngles().z, 360.f + arm->finalRotation, 1e-2f);
    arm->SetCurrentFakeRotation(0.f);
    arm->UpdateRotation();
    EXPECT_NEAR(pivot->transform().localEulerAngles().z, arm->startingRotation, 1e-2f);

    arm->StartFakeRotation();
    Frames(4, 0.01f);
    const float midway = arm->CurrentFakeRotation();
    // Both bounds make sure the reset catches the swing on its way, neither at its start nor past
    // its end.
    ASSERT_GT(midway, 0.1f);
    ASSERT_LT(midway, 1.2f);
    arm->ResetFakeRotation();
    Frames(1, 0.01f);
    EXPECT_LT(arm->CurrentFakeRotation(), midway);
    // One frame after the reset more than half of the amount is left, so the way back begins at
    // the current value and does not jump to 0.
    EXPECT_GT(arm->CurrentFakeRotation(), midway * 0.5f);
    // Back at 0, then out again to rest at 1.
    Frames(40, 0.01f);
    EXPECT_NEAR(arm->CurrentFakeRotation(), 1.f, 1e-4f);
    EXPECT_FALSE(Engine::Tweens::IsTweening(arm));

    // The robot swings every arm it still has on a launch.
    arm->SetCurrentFakeRotation(0.7f);
    // A launch starts the swing over in the same way: the amount falls from 0.7 first, where a
    // fresh swing outwards would raise it.
    robot->Launch({1.f, 1.f, 0.f});
    Frames(1, 0.01f);
    EXPECT_LT(arm->CurrentFakeRotation(), 0.7f);
}

}  // namespace
}  // namespace RobotTest
