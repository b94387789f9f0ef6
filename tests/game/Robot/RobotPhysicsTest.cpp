// The robot of a run: launch, pushes, jumps, spin counting, the damage order with the head shot, contacts
// heard twice, the cooldown, the finish, and the trail and spiral.
#include <cmath>

#include "Models/SpiralEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/Robot/RobotFixture.h"

namespace RobotTest {
namespace {

// Each component of a unit vector at 45 degrees is 1 / kRoot2.
constexpr float kRoot2 = 1.41421356f;

class RobotPhysicsTest : public RobotFixture {};

TEST_F(RobotPhysicsTest, LaunchGivesTheBounceForceAtFortyFiveDegreesOnceAndOnlyThenTakesCommands) {
    Robot* robot = NewRobot();
    AddPart<Body>(*robot, "Body", {});
    robot->Initialize(100.f, 0.f);

    // Commands before the launch must leave no trace, neither a rotation type nor a vibration.
    robot->StartAutoRotation();
    robot->StartCounterRotation();
    EXPECT_EQ(robot->CurrentRotationType(), Robot::RotationType::None);
    EXPECT_TRUE(vibration.played.empty());

    robot->Launch({1.f, 1.f, 0.f});
    const Vector3 v = robot->Body()->velocity();
    // The direction is made unit length before the force is applied: 100 / 1.414 / 10 gives about
    // 7.07 on each axis, where the raw (1, 1) would give 10.
    EXPECT_NEAR(v.x, 100.f / kRoot2 / kMass, 1e-4f);
    EXPECT_NEAR(v.y, 100.f / kRoot2 / kMass, 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-6f);
    EXPECT_EQ(vibration.played, std::vector<std::string>{"heavy"});

    // A second launch must be ignored; if it were not, the speed would double.
    robot->Launch({1.f, 1.f, 0.f});
    EXPECT_NEAR(robot->Body()->velocity().x, v.x, 1e-6f);

    robot->StartCounterRotation();
    EXPECT_EQ(robot->CurrentRotationType(), Robot::RotationType::Counter);
    EXPECT_EQ(vibration.played.back(), "light");
    robot->StartAutoRotation();
    EXPECT_EQ(robot->CurrentRotationType(), Robot::RotationType::Auto);
}

TEST_F(RobotPhysicsTest, APushBackwardsOnlyTakesAwayTheForwardMotion) {
    Robot* robot = NewRobot();
    AddPart<Body>(*robot, "Body", {});
    robot->Body()->SetVelocity({6.f, 1.f, 0.f});

    // Off a point ahead and below: the push would go back and up.
    robot->Bounce(robot->transform()->position() + Vector3{1.f, -1.f, 0.f});
    // The push runs from the contact point to the robot, so back and up. The forward speed of 6
    // ends at 0 and not below, and the upward part gets the whole force, not its 45 degree share:
    // with a force of 50 and a mass of 10, y would go from 1 to 6.
    const Vector3 v = robot->Body()->velocity();
    EXPECT_EQ(v.x, 0.f);
    EXPECT_NEAR(v.y, 1.f + robot->initialBounceForce / kMass, 1e-3f);

    // A push of no length changes nothing.
    robot->AddForce({0.f, 0.000001f, 0.f}, 1000.f);
    // If so short a direction were stretched to unit length, a force of 1000 on a mass of 10 would
    // add 100 to the speed.
    EXPECT_NEAR(robot->Body()->velocity().y, v.y, 1e-6f);
}

TEST_F(RobotPhysicsTest, AJumpGrowsWithTheAutoRampAndTheSurfaceAndWaitsForTheCooldown) {
    struct Case {
        const char* name;
        float rampSeconds;  // of auto rotation before the jump
        float multiplier;
        float factor;  // of the bounce force
    };
    // The factor is the product of the ramp's share, 1 when still and 2 when full, and the surface
    // multiplier. With both, 2 times 1.5 is 3, so a force of 50 on a mass of 10 gives a speed of
    // 15.
    const Case cases[] = {
        {"a still ramp", 0.f, 1.f, 1.f},
        {"a full ramp doubles it", 2.f, 1.f, 2.f},
        {"a bouncy pad on a still ramp", 0.f, 1.5f, 1.5f},
        {"both", 2.f, 1.5f, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* robot = NewRobot();
        AddPart<Body>(*robot, "Body", {});
        robot->Body()->SetUseGravity(false);
        robot->Initialize(50.f, 0.f);
        // The ramp is moved by hand and not by frames, so no physics step touches the velocity
        // before the jump.
        robot->autoRotationAccelerator.Start();
        robot->autoRotationAccelerator.Advance(c.rampSeconds);

        int jumps = 0;
        // Counts a jump only if the event hands over this very robot.
        robot->OnJump.Subscribe([&](Robot* r) { jumps += r == robot; });
        robot->Jump(c.multiplier);
        EXPECT_NEAR(robot->Body()->velocity().y, 50.f * c.factor / kMass, 1e-3f);
        EXPECT_EQ(jumps, 1);

        // While the cooldown runs, both a jump and a bounce must be dropped: the speed stays as it
        // was and no event is raised.
        robot->collisionCooldown.Start();
        robot->Jump(c.multiplier);
        robot->Bounce(robot->transform()->position() - Vector3{0.f, 1.f, 0.f});
        EXPECT_NEAR(robot->Body()->velocity().y, 50.f * c.factor / kMass, 1e-3f);
        EXPECT_EQ(jumps, 1);
        Engine::Destroy(robot->gameObject());
        Frames(1);
    }
}

TEST_F(RobotPhysicsTest, PartsAreLostArmsFirstThenLegsThenTheBodyWhichShootsTheHeadAndTheHeadEndsTheRobot) {
    Robot* robot = NewRobot();
    // Every part keeps the default health of 1 and a heavy hit takes 1, so each call to TakeDamage
    // below costs exactly one part.
    Arm* a1 = AddPart<Arm>(*robot, "A1", {-1.f, 0.f, 0.f});
    Arm* a2 = AddPart<Arm>(*robot, "A2", {1.f, 0.f, 0.f});
    Leg* l1 = AddPart<Leg>(*robot, "L1", {0.f, -1.f, 0.f});
    Body* b = AddPart<Body>(*robot, "B", {});
    Head* h = AddPart<Head>(*robot, "H", {0.f, 1.f, 0.f});
    robot->AddPart(a1);  // already there: ignored
    ASSERT_EQ(robot->PartsCount(), 5u);
    ASSERT_EQ(robot->Arms().size(), 2u);
    int damages = 0, destroyed = 0;
    robot->OnDamage.Subscribe([&] { ++damages; });
    robot->OnDestroyed.Subscribe([&] { ++destroyed; });

    robot->TakeDamage(true);
    EXPECT_TRUE(a1->IsDestroyed());
    EXPECT_EQ(robot->FrontPart(), a2);
    EXPECT_EQ(robot->Arms(), std::vector<Arm*>{a2});
    robot->TakeDamage(true);
    EXPECT_EQ(robot->FrontPart(), l1);
    EXPECT_TRUE(robot->Arms().empty());
    EXPECT_FALSE(robot->IsOnlyBodyLeft());
    robot->TakeDamage(true);
    EXPECT_EQ(robot->FrontPart(), b);
    // The head is still in the order here; it does not count against the body being the only part
    // left.
    EXPECT_TRUE(robot->IsOnlyBodyLeft());
    EXPECT_FALSE(robot->IsHeadShot());

    // Losing the body shoots the head in the same call. The robot lives on until the head itself
    // is hit.
    robot->TakeDamage(true);
    EXPECT_TRUE(robot->IsHeadShot());
    EXPECT_TRUE(h->IsShot());
    EXPECT_NE(h->Rigidbody(), nullptr);
    // The head stays in the order, and the run camera follows it.
    EXPECT_EQ(robot->FrontPart(), h);
    EXPECT_EQ(robot->PartsCount(), 1u);
    ASSERT_FALSE(cameras.targets.empty());
    EXPECT_EQ(cameras.targets.back(), std::make_pair(1, h->transform()));
    EXPECT_EQ(destroyed, 0);

    robot->TakeDamage(true);
    EXPECT_EQ(destroyed, 1);
    // One for each of the five hits, the one that shot the head and the one that ended the robot
    // included.
    EXPECT_EQ(damages, 5);
    EXPECT_TRUE(robot->gameObject()->IsDestroyPending());
    // The object is still there, waiting for a frame to remove it, so late calls can reach the
    // robot. They must raise neither event again.
    robot->TakeDamage(true);
    robot->Destruct();
    EXPECT_EQ(damages, 5);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RobotPhysicsTest, EveryHitResetsTheSpinCountEvenWhenThePartHoldsAndAnEmptyOrderTakesNone) {
    Robot* robot = NewRobot();
    // With health 3 a light hit of 1 leaves 2, so the part holds and the spin count is seen to
    // drop without any loss.
    Body* body = AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 3.f);
    std::vector<int> counts;
    int damages = 0;
    robot->OnSpinCountChanged.Subscribe([&](int n) { counts.push_back(n); });
    robot->OnDamage.Subscribe([&] { ++damages; });
    robot->SetSpinsCount(2);
    robot->SetCurrentRotationAmount(120.f);

    robot->TakeDamage(false);
    EXPECT_EQ(damages, 1);
    EXPECT_EQ(robot->SpinsCount(), 0);
    EXPECT_EQ(counts, std::vector<int>{0});
    // The turn gathered toward the next spin stays.
    EXPECT_EQ(robot->CurrentRotationAmount(), 120.f);
    EXPECT_EQ(robot->FrontPart(), body);
    EXPECT_EQ(body->CurrentHealth(), 2.f);

    // A robot without parts has nothing to hit: no damage is raised, and the empty order is not
    // taken for a destroyed robot.
    Robot* empty = NewRobot({10.f, 5.f, 0.f});
    int emptyDamages = 0;
    empty->OnDamage.Subscribe([&] { ++emptyDamages; });
    empty->TakeDamage(true);
    EXPECT_EQ(emptyDamages, 0);
    EXPECT_FALSE(empty->IsDestructed());
}

// The angles are fed one by one. amount is the turn left over afterwards, and spins is both the
// final count and the number of events raised.
struct SpinCase {
    const char* name;
    float gathered;  // before the steps
    std::vector<float> angles;
    float amount;
    int spins;
};

// ctest shows the case by its name.
void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class SpinCountTest : public RobotFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinCountTest, OnlyFallingAnglesAddUp) {
    const SpinCase& c = GetParam();
    Robot* robot = NewRobot();
    std::vector<int> raised;
    robot->OnSpinCountChanged.Subscribe([&](int n) { raised.push_back(n); });
    robot->SetCurrentRotationAmount(c.gathered);
    // The first angle adds nothing in these cases and serves as the start for the next: with 355
    // gathered, 10 adds nothing, then 5 adds 5, which makes 360 and one spin.
    for (float z : c.angles) robot->CalculateSpinsCount(z);
    EXPECT_NEAR(robot->CurrentRotationAmount(), c.amount, 1e-3f);
    EXPECT_EQ(robot->SpinsCount(), c.spins);
    EXPECT_EQ(raised.size(), static_cast<std::size_t>(c.spins));
}

// Going from 5 to 355 is a rise of 350 and adds nothing, so the 5 from the step before stays. From
// 350 gathered, a fall from 30 to 10 makes 370: one spin is counted and the amount starts again at
// 0, not at 10.
INSTANTIATE_TEST_SUITE_P(
    Robot, SpinCountTest,
    ::testing::Values(SpinCase{"the_wrap_from_5_to_355_adds_nothing", 0.f, {10.f, 5.f, 355.f}, 5.f, 0},
                      SpinCase{"rising_angles_add_nothing", 0.f, {10.f, 20.f, 30.f}, 0.f, 0},
                      SpinCase{"exactly_360_is_one_spin", 355.f, {10.f, 5.f}, 0.f, 1},
                      SpinCase{"just_short_of_360_is_none", 354.9f, {10.f, 5.f}, 359.9f, 0},
                      SpinCase{"the_excess_over_360_is_dropped", 350.f, {30.f, 10.f}, 0.f, 1}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

TEST_F(RobotPhysicsTest, SpinsCountWhileTheRobotTurnsOnItsOwnAndNeverWhileTheFingerHolds) {
    Robot* robot = NewRobot({0.f, 50.f, 0.f});
    AddPart<Body>(*robot, "Body", {});
    robot->Body()->SetUseGravity(false);
    robot->Launch({1.f, 1.f, 0.f});

    robot->StartCounterRotation();
    // Three seconds of turning under the finger. The amount must stay at exactly 0, so even the
    // angle's wrap past a full turn, which looks like a large fall, is not gathered.
    Frames(150);
    EXPECT_EQ(robot->SpinsCount(), 0);
    EXPECT_EQ(robot->CurrentRotationAmount(), 0.f);
    EXPECT_GT(robot->Body()->angularVelocity().z, 4.f);

    robot->StartAutoRotation();
    // Five seconds, since the automatic rotation first has to undo the opposite spin before it can
    // gather a full turn. The count is a lower bound, not an exact number.
    Frames(250);
    EXPECT_GE(robot->SpinsCount(), 1);
}

TEST_F(RobotPhysicsTest, SpeedsAboveTheLimitsAreScaledDownKeepingTheirDirection) {
    Robot* robot = NewRobot();
    AddPart<Body>(*robot, "Body", {});
    Engine::Rigidbody* body = robot->Body();
    // The speed is 50 and is brought down to 40. Both components shrink by the same 0.8, to 24 and
    // -32, so the direction stays. The spin of -20 is cut to -5 and keeps its sign.
    body->SetVelocity({30.f, -40.f, 0.f});
    body->SetAngularVelocity({0.f, 0.f, -20.f});
    robot->ClampVelocity();
    robot->ClampAngularVelocity();
    EXPECT_NEAR(body->velocity().x, 24.f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, -32.f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().z, -5.f, 1e-4f);

    // A speed of 5 is under the limit and must pass through unscaled.
    body->SetVelocity({3.f, 4.f, 0.f});
    robot->ClampVelocity();
    EXPECT_NEAR(body->velocity().x, 3.f, 1e-6f);
}

TEST_F(RobotPhysicsTest, StartingTheCounterSpinTakesThreeQuartersOffTheAutoRamp) {
    Robot* robot = NewRobot();
    robot->Launch({1.f, 1.f, 0.f});
    // Three quarters means 0.75 of the whole ramp, not of its current value: 0.6 - 0.75 falls
    // below zero and is held at 0, where a quarter of 0.6 would leave 0.15. At 0 the ramp also
    // stops.
    robot->autoRotationAccelerator.t = 0.6f;
    robot->StartCounterRotation();
    EXPECT_EQ(robot->autoRotationAccelerator.t, 0.f);
    EXPECT_FALSE(robot->autoRotationAccelerator.IsActive());
    EXPECT_TRUE(robot->counterRotationAccelerator.IsActive());
}

TEST_F(RobotPhysicsTest, ALandingHeardByTheRobotAndItsPartDamagesOnceAndTheNextContactWaitsForTheCooldown) {
    Ground();
    Robot* robot = NewRobot({0.f, 3.f, 0.f});
    Body* body = AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 100.f);
    robot->Initialize(0.f, 0.f);
    // No push off the ground, so it lies there.
    robot->initialBounceForce = 0.f;
    // Needed for the landing to count at all. With a bounce force of 0 it adds no speed, so the
    // robot falls straight down.
    robot->Launch({1.f, 1.f, 0.f});
    int damages = 0;
    robot->OnDamage.Subscribe([&] { ++damages; });

    int frames = 0;
    // The fall of 2.5 units takes about 0.5 s, some 25 frames. The limit of 200 turns a landing
    // that is not heard into a failed assert and not an endless loop.
    while (damages == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(damages, 1);
    // The landing costs a single heavy hit although both the robot and the part hear it; the
    // cooldown started by the first report shuts out the second.
    EXPECT_EQ(body->CurrentHealth(), 100.f - body->heavyDamageAmount);
    EXPECT_TRUE(robot->collisionCooldown.IsCoolingDown());
    EXPECT_EQ(robot->spinBooster.CurrentValue(), 0.f);
    // Resting on the ground keeps touching it; only the end of the cooldown lets it count again.
    Frames(9);
    // The cooldown must outlast these 0.18 s and be over within the 0.8 s that follow, where the
    // ground is allowed to hurt again.
    EXPECT_EQ(damages, 1);
    Frames(40);
    EXPECT_GE(damages, 2);
}

TEST_F(RobotPhysicsTest, ContactsBeforeTheLaunchOrAfterTheFinishOrWithoutGroundDoNothing) {
    struct Case {
        const char* name;
        bool launch;
        bool finish;
        const char* groundTag;
    };
    // Each round breaks one condition for a contact to count and keeps the others, so a failure
    // points to the check that let it through.
    const Case cases[] = {
        {"before the launch", false, false, Robot::GroundTag},
        {"after the finish", true, true, Robot::GroundTag},
        {"on a surface that is not ground", true, false, "Untagged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* ground = Ground();
        ground->SetTag(c.groundTag);
        Robot* robot = NewRobot({0.f, 2.f, 0.f});
        AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 100.f);
        if (c.launch) robot->Launch({0.f, -1.f, 0.f});
        if (c.finish) robot->SetIsFinishReached(true);
        int damages = 0;
        robot->OnDamage.Subscribe([&] { ++damages; });
        // Two seconds leave ample time to land from 1.5 units up, so the zero damage is not just a
        // robot that has not arrived.
        Frames(100);
        EXPECT_EQ(damages, 0);
        EXPECT_FALSE(robot->collisionCooldown.IsCoolingDown());
        // The ground goes too, or the next round's robot would meet a slab with the earlier tag.
        Engine::Destroy(robot->gameObject());
        Engine::Destroy(ground);
        Frames(1);
    }
}

TEST_F(RobotPhysicsTest, TheFinishIsReachedOnceAndThenTheGroundNeitherHurtsNorPushes) {
    Ground();
    Engine::GameObject* gate = scene->CreateObject("Gate");
    gate->SetTag(Robot::FinishTag);
    gate->transform().SetPosition({0.f, 3.f, 0.f});
    // One unit wide and standing from y -2 to 8, so the robot flying at y 2 cannot miss it.
    auto* trigger = gate->AddComponent<Engine::BoxCollider>(Vector3{1.f, 10.f, 10.f});
    trigger->SetIsTrigger(true);

    Robot* robot = NewRobot({-4.f, 2.f, 0.f});
    AddPart<Body>(*robot, "Body", {}, {1.f, 1.f, 1.f}, 100.f);
    // Without gravity the robot crosses the gate level and does not touch the ground before the
    // finish.
    robot->Body()->SetUseGravity(false);
    robot->Initialize(60.f, 0.f);
    int finishes = 0, damages = 0;
    robot->OnFinishReached.Subscribe([&] { ++finishes; });
    robot->OnDamage.Subscribe([&] { ++damages; });
    robot->Launch({1.f, 0.f, 0.f});
    // A force of 60 on a mass of 10 gives a speed of 6, so in 1.2 s the robot covers about 7
    // units: from x -4 through the gate at 0 and out on the far side.
    Frames(60);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(robot->IsFinishReached());
    // Past the gate it comes down: no damage, no push.
    robot->Body()->SetUseGravity(true);
    Frames(100);
    EXPECT_EQ(damages, 0);
    EXPECT_FALSE(robot->collisionCooldown.IsCoolingDown());
    // A push off the ground would give an upward speed of about 6; nearly no vertical speed means
    // the robot simply came to rest.
    EXPECT_LT(std::abs(robot->Body()->velocity().y), 0.5f);
    // Meeting the same trigger again must not raise the finish a second time.
    robot->TryToDetectFinish(*trigger);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RobotPhysicsTest, TheTrailAndTheSpiralRunFromTheLaunchToTheHeadShotAndTheSpiralFollowsTheBooster) {
    Robot* robot = NewRobot();
    auto* trail = robot->gameObject()->AddComponent<Engine::TrailRenderer>();
    trail->emitting = false;
    robot->trailRenderer = trail;
    auto spiralObject = Engine::GameObject::Create("Spiral");
    auto* ps = spiralObject->AddComponent<Engine::ParticleSystem>();
    // With automatic play off, the effect can start only when something plays it, so the check
    // before the launch really tests the robot.
    ps->playOnAwake = false;
    ps->rateOverTime = 200.f;
    auto* spiral = spiralObject->AddComponent<SpiralEffect>();
    spiral->particleSystem = ps;
    // The particle system is set up and handed to the spiral before the object joins the robot, so
    // it enters the scene complete.
    robot->gameObject()->AddChild(std::move(spiralObject));
    robot->spiralEffect = spiral;
    AddPart<Body>(*robot, "B", {});
    AddPart<Head>(*robot, "H", {0.f, 1.f, 0.f});
    robot->spinBooster.SetSpeed(0.2f);
    Frames(5);
    EXPECT_FALSE(ps->IsPlaying()) << "nothing before the launch";
    EXPECT_FALSE(trail->emitting);

    robot->Launch({1.f, 1.f, 0.f});
    EXPECT_TRUE(trail->emitting);
    EXPECT_TRUE(ps->IsPlaying());
    Frames(20);
    // Every frame the spiral's power is the booster's charge.
    const float charge = robot->spinBooster.CurrentValue();
    // With an empty booster the expected lifetime would be just lifetime.x, and the check below
    // would pass even if the charge were ignored.
    ASSERT_GT(charge, 0.05f);
    // The lifetime runs evenly from lifetime.x at charge 0 to lifetime.y at charge 1: a charge of
    // 0.1 lies a tenth of the way.
    EXPECT_NEAR(ps->startLifetimeMultiplier,
                spiral->lifetime.x + charge * (spiral->lifetime.y - spiral->lifetime.x), 1e-4f);
    EXPECT_GT(ps->particleCount(), 0);
    // A ground contact empties the booster: at the frame's spiral step the particles go with it.
    robot->spinBooster.Reset();
    // Called directly and not through a frame, in which the booster could charge again before the
    // spiral reads it.
    robot->UpdateSpiralEffect();
    EXPECT_EQ(ps->particleCount(), 0);

    robot->TakeDamage(true);  // the body is lost: the head is shot
    ASSERT_TRUE(robot->IsHeadShot());
    EXPECT_FALSE(trail->emitting);
    EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
}  // namespace RobotTest
