#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Vorplex {

// A plain effect (a hit, a slam, an explosion): one long-lived instance that is moved to wherever it
// plays and started afresh.
class VisualEffect : public Engine::Component {
    ENGINE_COMPONENT(VisualEffect)

    VisualEffect() = default;

    // Found on the same object when the effect is created.
    Engine::ParticleSystem* ParticleSystem() const { return particleSystem.Get(); }

    void Play(const Engine::Vector3& target);
    void Play();
    void Stop();
    bool IsPlaying() const;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::ParticleSystem> particleSystem;
};

}  // namespace Vorplex
