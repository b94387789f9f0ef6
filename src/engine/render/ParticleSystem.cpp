/*
 * Simulates a particle emitter on the CPU and answers per-particle colour, size and world position
 * queries. Each frame Update passes a time step to Simulate, which first ages and moves the living
 * particles, then walks the emission clock and spawns new ones. Two flags steer this: emitting_
 * says the clock still produces particles, while playing_ stays set until a finished one-shot has
 * also run empty. Particles store only start values and age, so the queries work out the current
 * look on demand.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
// Shortest cycle allowed; with a zero-length one, the looping path in Simulate would take
// zero-sized steps and never finish.
constexpr float kMinDuration = 1e-3f;

// A direction within `maxAngle` radians of +z, even over the cap's area.
Vector3 RandomInCone(float maxAngle) {
    // Drawing z evenly gives equal area per unit of height on a sphere. An angle of pi gives
    // cosMax -1, the full sphere; pi/2 gives about 0, the upper half.
    float cosMax = std::cos(std::clamp(maxAngle, 0.f, kPi));
    float z = Random::Range(cosMax, 1.f);
    float a = Random::Range(0.f, 2.f * kPi);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

float FloatRange::Draw() const {
    // Accepts bounds in either order, and equal bounds draw no random number.
    return min == max ? min : Random::Range(std::min(min, max), std::max(min, max));
}

float LifetimeCurve::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    // The exponent bends progress before blending: start 0, end 10, exponent 2 at t 0.5 gives
    // 0.25, so 2.5.
    if (exponent != 1.f) t = std::pow(t, exponent);
    return start + (end - start) * t;
}

ParticleSystem::ParticleSystem() {
    UseCallbacks(kUpdate);
}

ParticleSystem::~ParticleSystem() {
    RenderList<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnEnable() {
    RenderList<ParticleSystem>::Add(this);
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    // Particles, clock and flags stay as they are; with playOnAwake set, the next OnEnable
    // discards them through Restart.
    RenderList<ParticleSystem>::Remove(this);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Reserve() {
    std::size_t cap = static_cast<std::size_t>(std::max(0, maxParticles));
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Play() {
    // A running system is left alone. A one-shot that has stopped emitting but still has particles
    // passes this check, so its clock restarts and they live on.
    if (playing_ && emitting_) return;
    time_ = 0.f;
    rateCarry_ = 0.f;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop() {
    // Living particles are kept and still age, since Simulate calls Age before it tests playing_.
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Restart() {
    // Must come first: Play returns early while the system is running.
    StopAndClear();
    Play();
}

void ParticleSystem::Replay() {
    // Unlike Play, rewinds even in mid-run, and unlike Restart, keeps the living particles.
    time_ = 0.f;
    rateCarry_ = 0.f;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    // Goes negative if maxParticles was lowered below the living count; the check below then
    // spawns nothing until enough have died.
    const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Reserve();
    const Transform* t = transform();
    for (int i = 0; i < count; ++i) {
        Vector3 dir;
        Vector3 offset;
        switch (shape) {
            case EmitterShape::Sphere:
            case EmitterShape::Hemisphere: {
                dir = RandomInCone(shape == EmitterShape::Sphere ? kPi : kPi * 0.5f);
                // Cube root: even over the ball's volume, not crowded at the centre.
                offset = dir * (shapeRadius * std::cbrt(Random::Value()));
                break;
            }
            case EmitterShape::Cone: {
                dir = RandomInCone(coneAngle * kPi / 180.f);
                float a = Random::Range(0.f, 2.f * kPi);
                // The square root spreads points evenly over the disc: a draw of 0.25 lands at
                // half the radius, which encloses a quarter of the area.
                float r = shapeRadius * std::sqrt(Random::Value());
                offset = {r * std::cos(a), r * std::sin(a), 0.f};
                break;
            }
            case EmitterShape::Circle: {
                float a = Random::Range(0.f, 2.f * kPi);
                dir = {std::cos(a), std::sin(a), 0.f};
                offset = dir * shapeRadius;
                break;
            }
        }
        Particle p;
        p.velocity = dir * startSpeed.Draw();
        p.position = offset;
        // World-space particles are placed once here and ignore later emitter movement; local ones
        // keep emitter coordinates, which WorldPosition converts at query time.
        if (simulationSpace == SimulationSpace::World && t) {
            p.position = t->TransformPoint(offset);
            p.velocity = t->TransformDirection(p.velocity);
        }
        p.startColor = Color::Lerp(startColorA, startColorB, Random::Value());
        p.startSize = startSize.Draw();
        // The floor keeps the lifetime above zero even when the draw or the multiplier is zero or
        // negative.
        p.lifetime = std::max(1e-4f, startLifetime.Draw() * startLifetimeMultiplier);
        particles_.push_back(p);
    }
}

void ParticleSystem::Age(float dt) {
    Vector3 gravity{0.f, -kGravity * gravityModifier, 0.f};
    const Transform* t = transform();
    // Local velocities are in emitter axes, so gravity is turned into them to keep pulling down in
    // the world when the emitter is tilted.
    if (simulationSpace == SimulationSpace::Local && t) gravity = t->InverseTransformDirection(gravity);
    // Share of velocity kept this step: drag 2 with dt 0.1 keeps 0.8. The clamp stops a long step
    // from reversing the motion.
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle instead of shifting the rest, so order is not
            // preserved. The index stays put so that the moved particle is processed too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
}

// Rate and bursts for the cycle time span [from, to).
void ParticleSystem::EmitOverTime(float from, float to) {
    // Carries the fraction between steps so low rates still emit: rate 10 over 0.25 s gives 2.5,
    // spawning 2 and keeping 0.5; the next such step reaches 3. Particles refused by a full system
    // are not carried over.
    rateCarry_ += std::max(0.f, rateOverTime) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Spawn(n);
    for (const ParticleBurst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            float at = b.time + static_cast<float>(c) * b.interval;
            // The half-open span fires a burst on the seam of two steps once, and one at time 0 at
            // the start of each cycle. A burst at or beyond the cycle's end does not fire.
            if (at >= from && at < to) Spawn(b.count);
        }
}

void ParticleSystem::Simulate(float seconds) {
    float dt = seconds * simulationSpeed;
    if (dt <= 0.f) return;
    // Runs before emission, so particles spawned in this call start at age 0 and first move in the
    // next one.
    Age(dt);
    if (!playing_) return;
    const float cycle = std::max(duration, kMinDuration);
    float remaining = dt;
    while (emitting_ && remaining > 0.f) {
        if (time_ >= cycle) {  // also after the duration was shortened mid-cycle
            if (!looping) {
                time_ = cycle;
                emitting_ = false;
                break;
            }
            time_ = 0.f;
        }
        // Cuts the step at the cycle's end so bursts in each cycle are met: with cycle 1, time_
        // 0.5 and dt 2.5, the steps are 0.5, 1 and 1.
        float step = std::min(remaining, cycle - time_);
        EmitOverTime(time_, time_ + step);
        time_ += step;
        remaining -= step;
    }
    // Catches a one-shot whose last step ended exactly on the cycle, where the loop exits before
    // its own check.
    if (emitting_ && !looping && time_ >= cycle) emitting_ = false;
    // A finished one-shot keeps playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float t = p.NormalizedAge();
    Color over = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    // Start colour and lifetime tint multiply per channel, and alpha takes the curve as a third
    // factor: 0.5 * 0.8 * 0.5 gives 0.2.
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b,
            p.startColor.a * over.a * std::clamp(alphaOverLifetime.Evaluate(t), 0.f, 1.f)};
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    const Transform* t = transform();
    return simulationSpace == SimulationSpace::Local && t ? t->TransformPoint(p.position) : p.position;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // A curve that dips below zero gives size 0, not a negative size.
    return p.startSize * std::max(0.f, sizeOverLifetime.Evaluate(p.NormalizedAge()));
}

}  // namespace Engine
