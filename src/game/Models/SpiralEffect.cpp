/*
 * Turns one power value into particle lifetime and simulation speed for a whole group of particle
 * systems. Awake gathers the group from the root system, and later calls to set the power, play or
 * stop go through it.
 */
#include "Models/SpiralEffect.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex {

void SpiralEffect::Awake() {
    if (!particleSystem) particleSystem = GetComponent<Engine::ParticleSystem>();
    systems.Collect(particleSystem.Get());
}

void SpiralEffect::SetEffectPower(float normalizedValue) {
    const float a = std::clamp(normalizedValue, 0.f, 1.f);
    // With the default ranges, power 0.5 gives a lifetime multiplier of 2.5 and a speed of 1.5.
    const float lifetimeMultiplier = lifetime.x + a * (lifetime.y - lifetime.x);
    const float simulationSpeed = speed.x + a * (speed.y - speed.x);
    const bool clear = normalizedValue < 0.01f;
    systems.ForEach([&](Engine::ParticleSystem& ps) {
        ps.startLifetimeMultiplier = lifetimeMultiplier;
        ps.simulationSpeed = simulationSpeed;
        if (clear) ps.Clear();
    });
}

void SpiralEffect::Play() {
    systems.ForEach([](Engine::ParticleSystem& ps) { ps.Play(); });
}

void SpiralEffect::Stop() {
    systems.Stop();
}

void SpiralEffect::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(particleSystem);
}

}  // namespace Vorplex
