/*
 * Checks how the effect classes play, queue, delay, stop and repeat their particle bursts. The
 * fixture builds an effect with a one-shot system of ten particles that live for a second, and the
 * tests step frames and read particle counts, positions and colours. VisualEffect is covered
 * first, with restarts, queued and delayed plays, then SpiralEffect with its power setting.
 * Fireworks come last, in their two modes: bursts placed on the screen by viewport rules, and
 * bursts that wander around a point in the world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EffectsFixture.h"
#include "Models/Fireworks.h"
#include "Models/SpiralEffect.h"
#include "Models/VisualEffect.h"
#include "engine/tween/Tweens.h"

namespace EffectsTest {
namespace {

using Engine::Vector3;
using Vorplex::Fireworks;
using Vorplex::SpiralEffect;
using Vorplex::VisualEffect;

using VisualEffectTest = EffectsFixture;

TEST_F(VisualEffectTest, PlayingAgainBeforeTheBurstHasEndedStartsItAgainAtTheNewPlace) {
    Engine::ParticleSystem* ps = nullptr;
    auto* effect = WithParticles<VisualEffect>("Hit", &ps);
    Frames(1);
    effect->Play({1.f, 2.f, 0.f});
    Frames(3);
    ASSERT_TRUE(effect->IsPlaying());
    const int first = ps->particleCount();
    EXPECT_GT(first, 0);
    // Only a few frames have passed, so the first burst is still alive when the effect moves.
    effect->Play({5.f, 0.f, 0.f});
    EXPECT_EQ(effect->transform()->position(), (Vector3{5.f, 0.f, 0.f}));
    EXPECT_EQ(ps->time(), 0.f) << "the cycle starts again";
    Frames(1);
    // The new burst joins the old one, which fades where it was.
    EXPECT_EQ(ps->particleCount(), 2 * first);
    bool oldOnesStayed = false;
    // x = 3 is halfway between the two places, 1 and 5, so a particle below it belongs to the
    // first burst.
    for (const Engine::Particle& p : ps->particles()) oldOnesStayed |= p.position.x < 3.f;
    EXPECT_TRUE(oldOnesStayed);
}

TEST_F(VisualEffectTest, SeveralSequenceRequestsInOneFramePlayOnSuccessiveFramesInOrder) {
    auto* effect = WithParticles<VisualEffect>("Slam");
    Frames(1);
    const std::vector<Vector3> targets{{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}};
    // The requests are only queued here. Each following frame takes one from the front, so three
    // requests need three frames.
    for (const Vector3& t : targets) effect->PlaySequence(t);
    EXPECT_EQ(effect->QueuedCount(), 3u);
    for (const Vector3& t : targets) {
        Frames(1);
        EXPECT_EQ(effect->transform()->position(), t);
        EXPECT_TRUE(effect->IsPlaying());
    }
    EXPECT_EQ(effect->QueuedCount(), 0u);
    // Drained and used again.
    effect->PlaySequence({9.f, 0.f, 0.f});
    Frames(1);
    EXPECT_EQ(effect->transform()->position(), (Vector3{9.f, 0.f, 0.f}));
}

TEST_F(VisualEffectTest, ADelayedPlayWaitsAndALaterOneReplacesIt) {
    auto* effect = WithParticles<VisualEffect>("Hit");
    Frames(1);
    effect->Play({1.f, 0.f, 0.f}, 0.5f);
    Seconds(0.25f);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play({2.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 1.f}, 0.5f);
    // 0.65 s after the first request, which would have played at 0.5 s, but only 0.4 s after the
    // second.
    Seconds(0.4f);
    EXPECT_FALSE(effect->IsPlaying()) << "the first request was replaced, not kept";
    // Now 0.6 s after the second request, past its delay of 0.5 s.
    Seconds(0.2f);
    ASSERT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->transform()->position(), (Vector3{2.f, 0.f, 0.f}));
    // SetColor before playing: from the colour to the colour at a quarter alpha.
    const Engine::ParticleSystem* ps = effect->ParticleSystem();
    EXPECT_EQ(ps->startColorA.r, 1.f);
    EXPECT_EQ(ps->startColorA.a, 1.f);
    EXPECT_EQ(ps->startColorB.a, 0.25f);
    EXPECT_EQ(ps->startColorB.g, 0.f);
}

TEST_F(VisualEffectTest, AnEffectRemovedWithADelayedPlayPendingIsNotReached) {
    auto* effect = WithParticles<VisualEffect>("Hit");
    Frames(1);
    effect->Play({1.f, 0.f, 0.f}, 0.2f);
    // The delay runs as a tween registered under the effect's pointer, which is how it can be
    // found and ended when the effect goes away.
    EXPECT_TRUE(Engine::Tweens::IsTweening(effect));
    Engine::Destroy(effect->gameObject());
    // The removal is checked after a frame has run, still before the delay of 0.2 s is over.
    Frames(1);
    EXPECT_FALSE(Engine::Tweens::IsTweening(effect));
    Seconds(0.5f);  // nothing to call into: no crash under the sanitizers
}

TEST_F(VisualEffectTest, StopLetsParticlesFinishAndStopNowClearsTheSystemsBelowToo) {
    Engine::ParticleSystem* ps = nullptr;
    auto* effect = WithParticles<VisualEffect>("Explosion", &ps);
    // A flash under the main burst.
    auto* flash = effect->gameObject()->CreateChild("Flash")->AddComponent<Engine::ParticleSystem>();
    flash->playOnAwake = false;
    flash->looping = false;
    flash->bursts = {{0.f, 3, 1, 0.1f}};
    flash->rateOverTime = 0.f;
    // Gathered when the effect wakes: wake it again through Initialize with its own system.
    effect->Initialize({0.f, 0.f, 0.f}, ps);
    effect->Play();
    Frames(2);
    EXPECT_GT(flash->particleCount(), 0) << "the systems below play with it";
    // Stop ends the emission only: IsPlaying turns false at once, while the particles already out
    // live on.
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // StopNow also removes the living particles, in the child system as well as in the main one.
    effect->StopNow();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(flash->particleCount(), 0);
}

using SpiralEffectTest = EffectsFixture;

TEST_F(SpiralEffectTest, PowerSetsLifetimeAndSpeedWithinTheirRangesAndClearsBelowOnePercent) {
    Engine::ParticleSystem* ps = nullptr;
    auto* spiral = WithParticles<SpiralEffect>("Spiral", &ps);
    spiral->lifetime = {1.f, 4.f};
    spiral->speed = {1.f, 2.f};
    // A steady stream replaces the single burst, so there are particles to clear and emission that
    // can be seen to go on.
    ps->looping = true;
    ps->rateOverTime = 100.f;
    ps->bursts.clear();
    Frames(1);
    spiral->Play();
    Frames(10);
    ASSERT_GT(ps->particleCount(), 0);

    // The power picks a point between the two ends of each range: 1 + 0.5 * (4 - 1) = 2.5 for the
    // lifetime and 1 + 0.5 * (2 - 1) = 1.5 for the speed.
    spiral->SetEffectPower(0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetimeMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(ps->simulationSpeed, 1.5f);
    EXPECT_GT(ps->particleCount(), 0);

    // Powers above 1 are held at 1, which gives the upper ends, 4 and 2.
    spiral->SetEffectPower(1.5f);
    EXPECT_FLOAT_EQ(ps->startLifetimeMultiplier, 4.f);
    EXPECT_FLOAT_EQ(ps->simulationSpeed, 2.f);

    // Below 0.01 the particles are cleared, but the lifetime is still set from the power: 1 +
    // 0.005 * 3 = 1.015.
    spiral->SetEffectPower(0.005f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_NEAR(ps->startLifetimeMultiplier, 1.015f, 1e-5f);
    EXPECT_TRUE(ps->IsPlaying()) << "cleared, still emitting";
    spiral->Stop();
    EXPECT_FALSE(ps->IsPlaying());
}

// Sets up fireworks with a camera 20 units away from the bursts and two placement rules. A rule
// holds the lowest and highest x, then the lowest and highest y, in viewport units from 0 to 1.
// The first rule is the upper left of the screen and the second the lower right, so a position
// tells which rule placed it.
class FireworksTest : public EffectsFixture {
protected:
    void SetUp() override {
        fireworks = WithParticles<Fireworks>("Fireworks", &ps);
        camera = NewCamera();
        Frames(1);
        fireworks->Initialize(camera);
        fireworks->delay = 0.5f;
        fireworks->distanceFromCamera = 20.f;
        fireworks->optinalRules = {{0.1f, 0.2f, 0.8f, 0.9f}, {0.7f, 0.8f, 0.1f, 0.2f}};
        // Once the rules are used: the middle of the screen only.
        fireworks->viewportScale = {0.f, 0.f};
        // With a scale of zero the random part vanishes and the offset alone remains, so a burst
        // without a rule lands exactly at 0.5, 0.5.
        fireworks->viewportOffset = {0.5f, 0.5f};
        fireworks->OnPlay.Subscribe([this] { ++played; });
    }
    // Turns the position back into screen terms: x and y as fractions of the screen, z as the
    // distance from the camera.
    Vector3 Viewport() const { return camera->WorldToViewportPoint(fireworks->transform()->position()); }

    Fireworks* fireworks = nullptr;
    Engine::ParticleSystem* ps = nullptr;
    Engine::Camera* camera = nullptr;
    int played = 0;
};

TEST_F(FireworksTest, ScreenBurstsFollowTheRulesThenGoRandomAndEndAfterTheCount) {
    fireworks->count = 3;
    // The first burst comes within the call, with no delay before it. The next ones follow 0.5 s
    // apart.
    fireworks->StartFireworks();
    EXPECT_EQ(fireworks->BurstCount(), 1);
    Vector3 v = Viewport();
    EXPECT_GE(v.x, 0.1f - 1e-3f);
    EXPECT_LE(v.x, 0.2f + 1e-3f);
    EXPECT_GE(v.y, 0.8f - 1e-3f);
    EXPECT_NEAR(v.z, 20.f, 1e-3f);
    Seconds(0.5f);
    EXPECT_EQ(fireworks->BurstCount(), 2);
    v = Viewport();
    EXPECT_GE(v.x, 0.7f - 1e-3f);
    EXPECT_LE(v.y, 0.2f + 1e-3f);
    Seconds(0.5f);
    EXPECT_EQ(fireworks->BurstCount(), 3);
    // Both rules are used up, so the third burst takes the random placement, fixed to the middle
    // by SetUp.
    v = Viewport();
    EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    EXPECT_NEAR(v.y, 0.5f, 1e-3f);
    // Time for four more bursts, yet none comes, as the count of three is reached.
    Seconds(2.f);
    EXPECT_EQ(fireworks->BurstCount(), 3);
    EXPECT_FALSE(fireworks->IsScreenBurstsRunning());
    EXPECT_EQ(played, 0) << "OnPlay belongs to the bursts in the world";
}

TEST_F(FireworksTest, WithoutACountTheBurstsGoOnUntilStoppedAndARestartBeginsAtTheFirstRule) {
    fireworks->count = 0;
    fireworks->StartFireworks();
    // 5 s at 0.5 s each, plus the immediate first burst, is about eleven. The check asks for ten
    // to leave room for frame rounding.
    Seconds(5.f);
    EXPECT_GE(fireworks->BurstCount(), 10);
    EXPECT_TRUE(fireworks->IsScreenBurstsRunning());
    const int before = fireworks->BurstCount();
    fireworks->StartFireworks();
    // A restart fires at once and keeps adding to the burst count, while the rules start over.
    EXPECT_EQ(fireworks->BurstCount(), before + 1);
    EXPECT_LE(Viewport().x, 0.2f + 1e-3f) << "from the first rule again";
    Frames(2);
    fireworks->StopFireworks();
    const int stopped = fireworks->BurstCount();
    Frames(2);
    EXPECT_GT(ps->particleCount(), 0) << "the last burst fades on its own";
    // Long enough for four more bursts, had the sequence not been stopped.
    Seconds(2.f);
    EXPECT_EQ(fireworks->BurstCount(), stopped);

    fireworks->StartFireworks();
    Frames(2);
    fireworks->StopFireworksNow();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(fireworks->IsScreenBurstsRunning());
}

TEST_F(FireworksTest, WorldBurstsWalkAroundTheCentreAndRaiseOnPlay) {
    fireworks->count = 4;
    fireworks->worldRadius = 2.f;
    fireworks->transform()->SetPosition({100.f, 50.f, 0.f});
    // OnPlay is raised within this call, but the first burst waits for the 0.3 s given here.
    fireworks->StartFireworksWorld(0.3f);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(fireworks->BurstCount(), 0) << "the first burst waits for the start delay";
    Seconds(0.35f);
    EXPECT_EQ(fireworks->BurstCount(), 1);
    // Each burst lands within the radius of where the last one was.
    Vector3 last = fireworks->transform()->position();
    EXPECT_LE((last - Vector3{100.f, 50.f, 0.f}).Magnitude(), 2.f + 1e-3f);
    for (int burst = 2; burst <= 4; ++burst) {
        // Each wait of 0.8 s must bring exactly one burst. The distance is measured from the
        // previous burst, not from the centre, so the show may drift away by up to the radius each
        // time.
        Seconds(0.8f);
        ASSERT_EQ(fireworks->BurstCount(), burst);
        const Vector3 now = fireworks->transform()->position();
        EXPECT_LE((now - last).Magnitude(), 2.f + 1e-3f);
        last = now;
    }
    Seconds(3.f);
    EXPECT_EQ(fireworks->BurstCount(), 4) << "count loops, then the show ends";

    // Started again and stopped: no more bursts.
    fireworks->StartFireworksWorld(0.f);
    // With a start delay of 0, one frame is given for the first burst before the count is taken.
    Frames(1);
    const int started = fireworks->BurstCount();
    fireworks->StopFireworks();
    Seconds(2.f);
    EXPECT_EQ(fireworks->BurstCount(), started);
    // One for each of the two starts, however many bursts followed.
    EXPECT_EQ(played, 2);
}

TEST_F(FireworksTest, EachBurstTakesTheNextColour) {
    // Three bursts with two colours, so the third has to wrap around to the first: red, blue, red.
    fireworks->count = 3;
    fireworks->colors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    fireworks->StartFireworks();
    EXPECT_EQ(ps->startColorA.r, 1.f);
    Seconds(0.5f);
    EXPECT_EQ(ps->startColorA.b, 1.f);
    Seconds(0.5f);
    EXPECT_EQ(ps->startColorA.r, 1.f);
}

}  // namespace
}  // namespace EffectsTest
