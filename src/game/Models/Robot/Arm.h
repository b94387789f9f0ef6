#pragma once

#include <string>

#include "AssemblingSystem/PartFlippable.h"
#include "engine/scene/Object.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace Vorplex {

// An arm: adds its spin boost to the robot's spin-booster speed and, in the run, swings about its pivot
// after every launch, jump and bounce. Lost, it drops away on a light body of its own, colliding with
// nothing, and is removed 2 s of real time later.
class Arm : public AssemlblingSystem::PartFlippable {
    ENGINE_COMPONENT(Arm)

    static constexpr float kRemoveDelay = 2.f;
    static constexpr float kLostMass = 0.1f;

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
    void SetCurrentFakeRotation(float value) { currentFakeRotation = value; }

    // Back to swing position 0 from wherever the arm is, then the swing out.
    void ResetFakeRotation();
    // Out past position 1 to 1.2 and back to 1, which holds the final angle for a moment.
    void StartFakeRotation();
    void UpdateRotation();
    // The id of the delayed removal: the arm object's text form with ".delay".
    std::string DelayId() const;

    void OnDestroyed() override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    float spinBoost = 0.f;
    float currentFakeRotation = 0.f;
};

}  // namespace Vorplex
