#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class AttractableParticleUI;
class ICameraManager;
class IUIFactory;

// The flying reward: a burst of pictures splashes out around a world point, then flies into a target
// (the gold counter's icon) and is gone. Particles come from a pool made at start that grows when a burst
// needs more and never shrinks; bursts run side by side, each with its own particles. Switching the
// system's object off or on ends every burst (without OnCompleted) and returns all particles.
class AttractableParticlesSystemUI : public Engine::Component {
    ENGINE_COMPONENT(AttractableParticlesSystemUI)

    AttractableParticlesSystemUI() = default;
    AttractableParticlesSystemUI(const AttractableParticlesSystemUI& other);

    // Set in the template.
    Engine::Weak<Engine::RectTransform> attractor;
    Engine::Weak<AttractableParticleUI> particlePrefab;
    // Full-screen, under the canvas root, so anchored positions are canvas points.
    Engine::Weak<Engine::RectTransform> container;
    std::vector<std::string> sprites;
    std::int32_t poolSize = 64;
    std::int32_t splashParticlesAmount = 20;
    float splashDuration = 1.f;
    float splashRadius = 20.f;

    // Taken from the registry at start unless set by hand.
    ICameraManager* cameraManager = nullptr;
    IUIFactory* uiFactory = nullptr;

    // Raised when a burst has ended.
    Engine::Event<> OnCompleted;

    // The short forms fly to the attractor, with splashParticlesAmount pictures over splashDuration.
    void Play(const Engine::Vector3& fromWorldPoint);
    void Play(const Engine::Vector3& fromWorldPoint, std::int32_t amount);
    void Play(const Engine::Vector3& fromWorldPoint, const Engine::Vector3& toWorldPoint);
    void Play(const Engine::Vector3& fromWorldPoint, const Engine::Vector3& toWorldPoint,
              std::int32_t amount);
    // Half the duration spreading out and growing, half flying into the target and shrinking.
    void Play(const Engine::Vector3& fromWorldPoint, const Engine::Vector3& toWorldPoint, std::int32_t amount,
              float duration);
    // Returns every particle in flight to the pool.
    void Stop();

    // The world point the game camera shows at the middle of a rect of the screen canvas: what Play
    // takes to start a burst on (or send it to) an element of the user interface.
    Engine::Vector3 WorldPointOf(const Engine::RectTransform& rect) const;

    using Particles = std::vector<Engine::Weak<AttractableParticleUI>>;
    // Idle (last in, first out) and in flight.
    const Particles& PooledParticles() const { return pooledParticles; }
    const Particles& ActiveParticles() const { return activeParticles; }
    // Bursts in flight.
    std::size_t PlayingCount() const;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Burst {
        Particles particles;
        Engine::RoutineHandle routine;
        bool inUse = false;
    };

    void TakeServices();
    void BuildPool();
    AttractableParticleUI* CreateParticle();
    void ActivateParticle(AttractableParticleUI* particle);
    void DeactivateParticle(AttractableParticleUI* particle);
    Burst& FreeBurst();
    void EndBursts();
    bool ToCanvas(const Engine::Vector3& worldPoint, Engine::Vector2& canvasPoint) const;
    static void Move(const Particles& particles, float t);
    Engine::Routine Fly(Burst& burst, Engine::Vector2 to, float duration);

    Particles pooledParticles;
    Particles activeParticles;
    // Kept for reuse, so a burst's list keeps its room from one burst to the next.
    std::vector<std::unique_ptr<Burst>> bursts;
    bool poolBuilt = false;
};

}  // namespace Vorplex
