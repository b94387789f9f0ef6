#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystemGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Vorplex {

// A plain effect (a hit, a slam, an explosion, smoke): one long-lived instance that is moved to wherever
// it plays and started afresh. Playing it again before its burst has ended restarts it at the new place.
// The particle systems under it (sparks below a flash, say) play, stop and clear with it.
class VisualEffect : public Engine::Component {
    ENGINE_COMPONENT(VisualEffect)

    VisualEffect();

    // Found on the same object when the effect is created.
    Engine::ParticleSystem* ParticleSystem() const { return particleSystem.Get(); }

    void Play(const Engine::Vector3& target);
    // Where it is.
    void Play();
    // Several requests in one frame play on successive frames, in order.
    void PlaySequence(const Engine::Vector3& target);
    // After delay seconds of game time; a later delayed play replaces a pending one.
    void Play(const Engine::Vector3& target, float delay);
    void Play(const Engine::Vector3& target, const Engine::Color& color, float delay);
    // New particles come in color, between full and a quarter of its alpha.
    void SetColor(const Engine::Color& color);
    // No more emission; live particles finish.
    void Stop();
    // No more emission and no particles, in the systems below too.
    void StopNow();
    // Moves the effect; with ps, that becomes its particle system.
    void Initialize(const Engine::Vector3& position, Engine::ParticleSystem* ps = nullptr);
    bool IsPlaying() const;

    // Positions waiting to be played by PlaySequence.
    std::size_t QueuedCount() const { return sequence.size() - sequenceHead; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Weak<Engine::ParticleSystem> particleSystem;
    // The particle system and every one under its object.
    Engine::ParticleSystemGroup systems;
    // A first-in-first-out queue: positions from sequenceHead on are still to play.
    std::vector<Engine::Vector3> sequence;
    std::size_t sequenceHead = 0;
};

}  // namespace Vorplex
