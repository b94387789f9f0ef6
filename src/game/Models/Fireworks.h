#pragma once

#include <vector>

#include "Models/Vector2Random.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystemGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenId.h"

namespace Engine {
class Camera;
class ParticleSystem;
}  // namespace Engine

namespace Vorplex {

// The celebration bursts: on screen over a completed level (placed in front of the camera) and in the
// world above a new distance-record flag (each burst a little way from the last). One instance is loaded by
// the effects factory and reused.
class Fireworks : public Engine::Component {
    ENGINE_COMPONENT(Fireworks)

    Fireworks() = default;

    // Seconds between two bursts.
    float delay = 0.4f;
    // The camera turning viewport points into world points; set by the effects factory.
    Engine::Camera* camera = nullptr;
    // Depth in front of the camera of the bursts placed on screen.
    float distanceFromCamera = 30.f;
    // Where the first bursts go on screen, one rectangle per burst.
    std::vector<Vector2Random> optinalRules;
    // Bursts per show; 0 goes on until stopped.
    int count = 6;
    // The viewport area of the bursts after the rules: a random point in [0, 1] scaled and offset.
    Engine::Vector2 viewportScale{1.f, 1.f};
    Engine::Vector2 viewportOffset{0.f, 0.f};
    // Spread of the bursts placed in the world.
    float worldRadius = 2.f;
    // Each burst takes the next of these colours (none: the template's own).
    std::vector<Engine::Color> colors;
    // Raised when bursts in the world start.
    Engine::Event<> OnPlay;

    void Initialize(Engine::Camera* camera_) { camera = camera_; }
    // Bursts on screen, from the first again.
    void StartFireworks();
    // Bursts around where the object is now, the first after startDelay seconds.
    void StartFireworksWorld(float startDelay);
    // No new bursts; the last one fades.
    void StopFireworks();
    // No new bursts and no particles.
    void StopFireworksNow();
    void PlayAtViewportPosition(const Vector2Random& viewportPosition);
    void PlayRandom();

    bool IsScreenBurstsRunning() const;
    // Bursts made since the object was created, on screen and in the world.
    int BurstCount() const { return burstCount; }
    Engine::ParticleSystem* ParticleSystem() const { return fireworksPS.Get(); }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine ScreenBursts(int bursts);
    void PlayAtViewport(float x, float y);
    Engine::TweenId WorldBurstsId() const;
    void BurstInWorld();
    void Burst();

    Engine::RoutineHandle fireworksCor;
    Engine::Weak<Engine::ParticleSystem> fireworksPS;
    // The burst and the systems under it (a flash, glitter).
    Engine::ParticleSystemGroup systems;
    Engine::Vector3 initialPosition;
    int burstCount = 0;
};

}  // namespace Vorplex
