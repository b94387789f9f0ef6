#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {

// Where live particles are kept: relative to the emitter (they move with it) or in the world (they stay
// where they were emitted).
enum class SimulationSpace {
    Local,
    World,
};

// The directions new particles take, around the emitter's forward (+z).
enum class EmitterShape {
    Sphere,      // every direction, from inside a ball of `shapeRadius`
    Hemisphere,  // the forward half of that ball
    Cone,        // within `coneAngle` of forward, from a disc of `shapeRadius`
    Circle,      // outwards across forward (a ring spreading flat), from a circle of `shapeRadius`
};

// A random value between two limits, drawn once per particle.
struct FloatRange {
    float min = 1.f;
    float max = 1.f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float both) : min(both), max(both) {}
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
    float Draw() const;
};

// A factor over a particle's life, from `start` at birth to `end` at death; `exponent` bends the line
// (above 1 it holds the start longer).
struct LifetimeCurve {
    float start = 1.f;
    float end = 1.f;
    float exponent = 1.f;
    float Evaluate(float t) const;
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color startColor;
    float startSize = 1.f;
    float lifetime = 1.f;
    float age = 0.f;

    float NormalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
};

// Emits and moves particles in its Update (so game logic sees them without a window too); the OpenGL
// renderer draws them as soft round camera-facing quads. Particles live in a pool of `maxParticles`
// that is allocated once.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)

    ParticleSystem();
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;

    // Main.
    float duration = 5.f;  // one cycle of emission, seconds
    bool looping = true;
    bool playOnAwake = true;  // each time the component is enabled it starts afresh
    FloatRange startLifetime{1.f};
    float startLifetimeMultiplier = 1.f;
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    // Each particle's colour is drawn between these two.
    Color startColorA = Color::White();
    Color startColorB = Color::White();
    float gravityModifier = 0.f;  // times the world's 9.81 m/s^2 downwards
    float drag = 0.f;             // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10.f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;

    // Shape.
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0.f;
    float coneAngle = 25.f;  // degrees from forward

    // Over lifetime, multiplying the start values.
    LifetimeCurve sizeOverLifetime;
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    LifetimeCurve alphaOverLifetime;

    // Drawing.
    BlendMode blend = BlendMode::Alpha;
    std::shared_ptr<Texture> texture;  // none: a soft round dot

    void Play();
    // No more emission; live particles finish their lives.
    void Stop();
    // No more emission and no particles.
    void StopAndClear();
    // Removes the live particles; emission goes on if playing.
    void Clear();
    // From the start of a cycle, with no particles.
    void Restart();
    // From the start of a cycle; the live particles finish their lives (a new burst over a fading one).
    void Replay();
    // Emits now, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances by `seconds` of simulation (before simulationSpeed); Update calls it once a frame.
    void Simulate(float seconds);

    // Emitting, or a finished one-shot whose last particles are still alive.
    bool IsPlaying() const { return playing_; }
    // Playing or with live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // For effects that steer live particles (attraction to a target).
    std::span<Particle> particles() { return particles_; }
    // A particle's position in the world, whatever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;
    // Seconds into the current cycle.
    float time() const { return time_; }

    // The colour and size of a particle now, with the over-lifetime factors.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    static std::span<ParticleSystem* const> All() { return RenderList<ParticleSystem>::All(); }
    RenderListSlot& RenderSlot() { return slot_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Reserve();
    void Spawn(int count);
    void EmitOverTime(float from, float to);
    void Age(float dt);

    std::vector<Particle> particles_;
    RenderListSlot slot_;
    bool playing_ = false;
    bool emitting_ = false;  // within the duration (a one-shot stops emitting at its end)
    float time_ = 0.f;
    float rateCarry_ = 0.f;  // fractions of a particle owed by the rate
};

}  // namespace Engine
