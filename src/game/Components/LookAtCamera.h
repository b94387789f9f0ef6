#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

class ICameraManager;

// Turns its object to face the real camera every frame, world up kept up.
class LookAtCamera : public Engine::Component {
    ENGINE_COMPONENT(LookAtCamera)

    LookAtCamera() { UseCallbacks(Engine::kLateUpdate); }
    LookAtCamera(const LookAtCamera& other) : Engine::Component(other) {}

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ICameraManager* cameraManager = nullptr;
};

}  // namespace Vorplex
