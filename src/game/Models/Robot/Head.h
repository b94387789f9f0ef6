#pragma once

#include "AssemblingSystem/Part.h"
#include "engine/scene/Object.h"

namespace Engine {
class Rigidbody;
class TrailRenderer;
}  // namespace Engine

namespace Vorplex {

class IEffectsFactory;
class ISoundManager;
class Robot;

// The robot's head: in the run it is shot off along its up axis on a body of its own, flies with a trail
// turned along its flight, and explodes when it is lost. It starts without a trail.
class Head : public AssemlblingSystem::Part {
    ENGINE_COMPONENT(Head)

    // The shot's multiplier is capped here.
    static constexpr float kMaxShotMultiplier = 2.f;

    Head();

    // Template wiring; shown only while the head flies.
    Engine::Weak<Engine::TrailRenderer> trailRenderer;
    // Impulse of the shot at multiplier 1.
    float shotForce = 100.f;

    // The head's own body; none until it is shot.
    Engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    bool IsShot() const { return isShot; }
    Vorplex::Robot* Parent() const { return parent.Get(); }

    // The effects and the sound for its explosion, and the robot that owns it.
    void Construct(IEffectsFactory* effectsFactory_, Vorplex::Robot* parent_,
                   ISoundManager* soundManager_ = nullptr);
    // The part's own initialisation, then the trail is hidden.
    void Initialize() override;
    void Shoot(float powerMultiplier);
    void ShowTrail();
    // Forgets the trail's points and switches it off.
    void HideTrail();
    // Back to the camera, top along the flight.
    void UpdateDirection();

    void OnDestroyed() override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    Engine::Weak<Engine::Rigidbody> rigidbody;
    Engine::Weak<Vorplex::Robot> parent;
    IEffectsFactory* effectsFactory = nullptr;
    ISoundManager* soundManager = nullptr;
    bool isShot = false;
};

}  // namespace Vorplex
