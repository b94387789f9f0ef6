#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// Keeps its object unrotated in the world whatever its parent does.
class RotationFreezer : public Engine::Component {
    ENGINE_COMPONENT(RotationFreezer)

    RotationFreezer() { UseCallbacks(Engine::kLateUpdate); }
    RotationFreezer(const RotationFreezer& other) : Engine::Component(other) {}

protected:
    void LateUpdate() override { transform()->SetRotation(Engine::Quaternion::Identity()); }
};

}  // namespace Vorplex
