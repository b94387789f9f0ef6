/*
 * Steps a ParticleSystem on a real scene object through fixed frames and checks its counts,
 * positions, colours and state at given times. The fixture silences the emitter, so a test sees
 * only the particles it asks for through a burst, a rate or Emit. Where timing matters, a test
 * changes the settings first and then calls Restart, which puts time zero after the change. The
 * last test goes through the runtime's own frame loop and the activation of the object instead of
 * calling Simulate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests put limits on a random spread, so a fixed seed keeps their outcome the same
        // from run to run.
        Random::Seed(7);
        runtime.Scenes().RegisterScene("T", [](Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
        emitter = scene->CreateObject("Emitter");
        ps = emitter->AddComponent<ParticleSystem>();
        // A quiet system that only does what each test asks for.
        ps->rateOverTime = 0.f;
        // Longer than any run below, so a test that leaves it alone loses no particle to age.
        ps->startLifetime = 10.f;
        ps->startSpeed = 0.f;
        // Starts the cycle over, so nothing begun under the default settings carries into a test.
        ps->Restart();
    }

    // Simulates in frame-sized steps, as Update would.
    void Run(float seconds) {
        // The quotient can fall just short of a whole number, and cutting it off would lose a
        // frame. Rounded, 0.25 s is 15 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) ps->Simulate(kFrame);
    }

    // GoogleTest builds a new fixture for each test, so each has its own runtime. The pointers
    // below are never deleted here and are of use only while it lives.
    Runtime runtime;
    Scene* scene = nullptr;
    GameObject* emitter = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndCycles) {
    // The second burst gives 10 particles at 0.5 s and 10 more 0.2 s later, so the total goes from
    // 30 to 40 to 50.
    ps->bursts = {{0.f, 30, 1, 0.f}, {0.5f, 10, 2, 0.2f}};
    ps->Restart();
    struct Step {
        float until;
        int count;
    };
    // Cumulative times: the frame after start, just before and after each burst of the second kind.
    const Step steps[] = {{kFrame, 30}, {0.45f, 30}, {0.55f, 40}, {0.65f, 40}, {0.75f, 50}, {2.f, 50}};
    float now = 0.f;
    for (const Step& s : steps) {
        // The table holds times since the start while Run takes a length, so only the difference
        // is simulated.
        Run(s.until - now);
        now = s.until;
        EXPECT_EQ(ps->particleCount(), s.count) << "at " << s.until << " s";
    }
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEachCycleAndAOneShotEndsWithItsLastParticle) {
    ps->duration = 0.5f;
    ps->bursts = {{0.f, 5}};
    ps->Restart();
    Run(1.6f);  // cycles start at 0, 0.5, 1.0 and 1.5
    // Four cycle starts of 5 particles each, none of them old enough to have died.
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->IsPlaying());

    ps->looping = false;
    ps->startLifetime = 1.f;
    ps->Restart();
    // At 0.75 s the cycle of 0.5 s is over but the particles, born at the start, live until 1 s.
    // The next run ends at 1.25 s, past both.
    Run(0.75f);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->IsPlaying()) << "past its duration but its particles still live";
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsSteadily) {
    ps->rateOverTime = 30.f;
    ps->Restart();
    Run(1.f);
    // A rate of 30 is half a particle a frame, so the count may be one off depending on how the
    // last fraction falls.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    Run(1.f);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetimeTimesTheMultiplier) {
    ps->startLifetime = {0.8f, 1.2f};
    ps->startLifetimeMultiplier = 0.5f;  // 0.4 .. 0.6 s
    ps->Emit(50);
    // The three runs end at 0.35, 0.45 and 0.65 s: before the shortest life of 0.4 s, between the
    // two limits, and after the longest of 0.6 s.
    Run(0.35f);
    EXPECT_EQ(ps->particleCount(), 50);
    Run(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive()) << "still playing, only empty";
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishWhileStopAndClearEndsAtOnce) {
    ps->rateOverTime = 60.f;
    ps->startLifetime = 0.5f;
    ps->Restart();
    Run(0.25f);
    const int before = ps->particleCount();
    ASSERT_GT(before, 0);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // The oldest particle is now about 0.35 s into its 0.5 s life, so none has died and any change
    // in the count would be a new particle.
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), before) << "no emission after Stop";
    Run(0.5f);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Run(0.25f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->StopAndClear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, RestartBeginsACleanCycle) {
    ps->duration = 2.f;
    ps->bursts = {{0.f, 8}};
    ps->Restart();
    Run(1.f);
    ps->Emit(3);
    ASSERT_EQ(ps->particleCount(), 11);
    ps->Restart();
    // Restart itself emits nothing; the burst at time 0 waits for the next simulated step.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->time(), 0.f);
    EXPECT_TRUE(ps->IsPlaying());
    Run(kFrame);
    EXPECT_EQ(ps->particleCount(), 8) << "the start-of-cycle burst fires again";
}

TEST_F(ParticleSystemTest, EmitWorksWhenStoppedAndRespectsMaxParticles) {
    ps->StopAndClear();
    ps->maxParticles = 50;
    // The 30 particles over the limit are dropped, not kept for later: the pool holds 50.
    ps->Emit(80);
    EXPECT_EQ(ps->particleCount(), 50);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());

    // About 17 particles a frame fill the pool of 50 in some three frames, and the second
    // simulated spans five lifetimes, so it has to refill again and again.
    ps->rateOverTime = 1000.f;
    ps->startLifetime = 0.2f;
    ps->Clear();
    ps->Play();
    for (int i = 0; i < 60; ++i) {
        ps->Simulate(kFrame);
        ASSERT_LE(ps->particleCount(), 50);
    }
    EXPECT_EQ(ps->particleCount(), 50) << "the pool refills as particles die";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
    emitter->transform().SetPosition({3.f, 0.f, 0.f});
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        SCOPED_TRACE(space == SimulationSpace::World ? "world" : "local");
        ps->simulationSpace = space;
        emitter->transform().SetPosition({3.f, 0.f, 0.f});
        // Clears after the change of space, so no particle placed in one space is read as if it
        // were in the other.
        ps->StopAndClear();
        ps->Emit(4);
        Run(0.1f);
        emitter->transform().SetPosition({10.f, 2.f, 0.f});
        Run(0.1f);
        // A world particle keeps the place where it was born; a local one is read through the
        // emitter's transform as it is now.
        const Vector3 expected =
            space == SimulationSpace::World ? Vector3{3.f, 0.f, 0.f} : Vector3{10.f, 2.f, 0.f};
        for (const Particle& p : ps->particles()) {
            Vector3 w = ps->WorldPosition(p);
            EXPECT_NEAR(w.x, expected.x, 1e-4f);
            EXPECT_NEAR(w.y, expected.y, 1e-4f);
        }
    }
}

TEST_F(ParticleSystemTest, StartColoursLieBetweenTheTwoColours) {
    ps->startColorA = {1.f, 0.f, 0.f, 1.f};
    ps->startColorB = {0.f, 0.f, 1.f, 0.5f};
    ps->Emit(200);
    float lowest = 1.f, highest = 0.f;
    for (const Particle& p : ps->particles()) {
        const Color& c = p.startColor;
        ASSERT_GE(c.r, 0.f);
        ASSERT_LE(c.r, 1.f);
        ASSERT_EQ(c.g, 0.f);
        // One blend between the two colours, not a mix of channels from either.
        ASSERT_NEAR(c.r + c.b, 1.f, 1e-5f);
        // With a blend of 0.4 from A to B, red is 0.6, blue 0.4 and alpha 1 - 0.5 * 0.4 = 0.8, so
        // blue alone gives the alpha.
        ASSERT_NEAR(c.a, 1.f - 0.5f * c.b, 1e-5f);
        lowest = std::min(lowest, c.r);
        highest = std::max(highest, c.r);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(ParticleSystemTest, ShapesAimParticlesAroundTheEmittersForward) {
    struct ShapeCase {
        EmitterShape shape;
        float coneAngle;
        float minCosToForward;  // every direction within this cone
        float maxMinCos;        // and some direction at least this far from forward
    };
    // For the 30 degree cone no cosine may fall below 0.866, and at least one must be 0.95 or
    // less, some 18 degrees off. Particles that all fly straight ahead would fail the second
    // limit.
    const ShapeCase cases[] = {
        {EmitterShape::Cone, 0.f, 0.9999f, 1.f},
        {EmitterShape::Cone, 30.f, std::cos(30.f * 3.14159265f / 180.f) - 1e-4f, 0.95f},
        {EmitterShape::Hemisphere, 0.f, -1e-4f, 0.2f},
        {EmitterShape::Sphere, 0.f, -1.f, -0.5f},
    };
    ps->simulationSpace = SimulationSpace::World;
    ps->startSpeed = 2.f;
    // Turning the emitter shows that the shapes follow its rotation and not a fixed world axis.
    emitter->transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward turned to world up
    const Vector3 forward = emitter->transform().forward();
    ASSERT_NEAR(forward.y, 1.f, 1e-4f);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ps->shape = c.shape;
        ps->coneAngle = c.coneAngle;
        ps->Clear();
        ps->Emit(300);
        float widest = 1.f;
        for (const Particle& p : ps->particles()) {
            ASSERT_NEAR(p.velocity.Magnitude(), 2.f, 1e-4f);
            float cosine = Vector3::Dot(p.velocity.Normalized(), forward);
            ASSERT_GE(cosine, c.minCosToForward);
            widest = std::min(widest, cosine);
        }
        EXPECT_LE(widest, c.maxMinCos);
    }
}

TEST_F(ParticleSystemTest, GravityAndOverLifetimeFactorsShapeEachParticle) {
    ps->gravityModifier = 1.f;
    ps->startSize = 2.f;
    ps->sizeOverLifetime = {1.f, 0.f};
    ps->alphaOverLifetime = {1.f, 0.f};
    ps->colorOverLifetimeEnd = {0.f, 1.f, 1.f, 1.f};
    ps->startLifetime = 2.f;
    ps->Emit(1);
    Run(1.f);
    // Half of the 2 s life has passed, so each factor is halfway: size 2 * 0.5 = 1, alpha 0.5, and
    // red 0.5 on its way to 0.
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // An exact fall would be 9.81 / 2 = 4.9, but moving in frame steps shifts it a little, hence
    // the loose limit.
    EXPECT_LT(p.position.y, -4.f);
    EXPECT_NEAR(ps->CurrentSize(p), 1.f, 1e-4f);
    Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 1.f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, RunsHeadlessThroughTheFrameLoopAndReplaysWhenReEnabled) {
    ps->rateOverTime = 20.f;
    ps->simulationSpeed = 2.f;
    ps->Restart();
    // Thirty frames are 0.5 s, doubled to 1 s by the speed, and a rate of 20 then gives 20
    // particles.
    for (int i = 0; i < 30; ++i) runtime.Frame(kFrame);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->particleCount(), 20, 1) << "half a second at double speed";

    // Stopped first, so that if it plays afterwards only the switch back to active can have
    // started it.
    ps->StopAndClear();
    emitter->SetActive(false);
    emitter->SetActive(true);  // playOnAwake: a pooled effect plays again each time it is shown
    EXPECT_TRUE(ps->IsPlaying());
    ps->playOnAwake = false;
    ps->StopAndClear();
    emitter->SetActive(false);
    emitter->SetActive(true);
    EXPECT_FALSE(ps->IsPlaying());
    // Switching the object off and on twice must leave the system listed once, neither doubled nor
    // dropped.
    EXPECT_EQ(ParticleSystem::All().size(), 1u);
}

}  // namespace
