#pragma once

#include "AssemblingSystem/PartFlippable.h"

namespace Vorplex {

// A leg: its bounce force adds to the robot's base impulse.
class Leg : public AssemlblingSystem::PartFlippable {
    ENGINE_COMPONENT(Leg)

    Leg() = default;

    // Set in the template.
    float BounceForce() const { return bounceForce; }
    void SetBounceForce(float value) { bounceForce = value; }

    // The run's reaction (dropping away, gone 2 s later) comes with the robot.
    void OnDestroyed() override;

private:
    float bounceForce = 0.f;
};

}  // namespace Vorplex
