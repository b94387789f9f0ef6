#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

class ICameraManager;

// Turns its object to look the way the real camera looks every frame, world up kept up.
class LookAsCamera : public Engine::Component {
    ENGINE_COMPONENT(LookAsCamera)

    LookAsCamera() { UseCallbacks(Engine::kLateUpdate); }
    LookAsCamera(const LookAsCamera& other) : Engine::Component(other) {}

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ICameraManager* cameraManager = nullptr;
};

}  // namespace Vorplex
