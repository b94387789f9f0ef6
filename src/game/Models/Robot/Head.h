#pragma once

#include "AssemblingSystem/Part.h"
#include "engine/scene/Object.h"

namespace Engine {
class Rigidbody;
class TrailRenderer;
}  // namespace Engine

namespace Vorplex {

// The robot's head: in the run it is shot off along its up axis and flies with a trail. It starts
// without a trail. The shot, the flight, the loss reaction and Construct (the effects factory and the
// robot that owns the head) come with the robot.
class Head : public AssemlblingSystem::Part {
    ENGINE_COMPONENT(Head)

    Head() = default;

    // Template wiring; shown only while the head flies.
    Engine::Weak<Engine::TrailRenderer> trailRenderer;
    // Impulse of the shot at multiplier 1.
    float shotForce = 100.f;

    // The head's own body; none until it is shot.
    Engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    bool IsShot() const { return isShot; }

    // The part's own initialisation, then the trail is hidden.
    void Initialize() override;
    void ShowTrail();
    // Forgets the trail's points and switches it off.
    void HideTrail();

    void OnDestroyed() override;

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Weak<Engine::Rigidbody> rigidbody;
    bool isShot = false;
};

}  // namespace Vorplex
