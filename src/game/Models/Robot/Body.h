#pragma once

#include "AssemblingSystem/Part.h"

namespace Vorplex {

// The robot's trunk: adds its spin boost to the robot's spin-booster speed. Lost, it goes at once.
class Body : public AssemlblingSystem::Part {
    ENGINE_COMPONENT(Body)

    Body() = default;

    // Per second; set in the template.
    float SpinBoost() const { return spinBoost; }
    void SetSpinBoost(float value) { spinBoost = value; }

    void OnDestroyed() override;

private:
    float spinBoost = 0.f;
};

}  // namespace Vorplex
