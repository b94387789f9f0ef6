#pragma once

#include "AssemblingSystem/PartFlippable.h"

namespace Vorplex {

// A leg: its bounce force adds to the robot's base impulse. Lost, it drops away on a body of its own,
// still colliding, and is removed 2 s of real time later.
class Leg : public AssemlblingSystem::PartFlippable {
    ENGINE_COMPONENT(Leg)

    static constexpr float kRemoveDelay = 2.f;

    Leg() = default;

    // Set in the template.
    float BounceForce() const { return bounceForce; }
    void SetBounceForce(float value) { bounceForce = value; }

    void OnDestroyed() override;

protected:
    void OnDestroy() override;

private:
    float bounceForce = 0.f;
};

}  // namespace Vorplex
