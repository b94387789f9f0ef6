#pragma once

#include "AssemblingSystem/PartFlippable.h"
#include "engine/scene/Object.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace Vorplex {

// An arm: adds its spin boost to the robot's spin-booster speed and, in the run, swings about its pivot
// after every launch, jump and bounce. The swing and the loss reaction come with the robot.
class Arm : public AssemlblingSystem::PartFlippable {
    ENGINE_COMPONENT(Arm)

    Arm() = default;

    // Template wiring: the joint that swings (only its local rotation about z) and the arm's collider.
    Engine::Weak<Engine::GameObject> pivot;
    Engine::Weak<Engine::Collider> collider;
    // Pivot angles about z, in degrees, at swing positions 0 and 1.
    float startingRotation = 5.f;
    float finalRotation = -120.f;
    // Seconds.
    float resetFakeRotationDuration = 0.1f;
    float fakeRotationDuration = 0.1f;

    // Per second; set in the template.
    float SpinBoost() const { return spinBoost; }
    void SetSpinBoost(float value) { spinBoost = value; }
    float CurrentFakeRotation() const { return currentFakeRotation; }

    void OnDestroyed() override;

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    float spinBoost = 0.f;
    float currentFakeRotation = 0.f;
};

}  // namespace Vorplex
