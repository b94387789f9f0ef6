#pragma once

#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "engine/scene/Object.h"

namespace Vorplex {

// Holds the main camera's agent; the virtual cameras come with the camera work.
class CameraManager : public ICameraManager {
public:
    CameraAgent* Camera() const override { return camera.Get(); }
    void SetCamera(CameraAgent* camera_) override { camera = Engine::Weak<CameraAgent>(camera_); }

private:
    Engine::Weak<CameraAgent> camera;
};

}  // namespace Vorplex
