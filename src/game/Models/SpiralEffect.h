#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystemGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Vorplex {

// The particle spiral around the robot. The robot drives its power from the spin booster every frame:
// the particles live longer and move faster as the booster fills, and vanish when it is empty. The systems
// under the particle system (the spiral's other arm) follow it.
class SpiralEffect : public Engine::Component {
    ENGINE_COMPONENT(SpiralEffect)

    SpiralEffect() = default;

    // Set in the template; none: the one on the same object.
    Engine::Weak<Engine::ParticleSystem> particleSystem;
    // Ranges of the start-lifetime multiplier and of the simulation speed, low at power 0, high at 1.
    Engine::Vector2 lifetime{1.f, 4.f};
    Engine::Vector2 speed{1.f, 2.f};

    // Below 0.01 the particles are cleared.
    void SetEffectPower(float normalizedValue);
    // Start and stop emission.
    void Play();
    void Stop();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    Engine::ParticleSystemGroup systems;
};

}  // namespace Vorplex
