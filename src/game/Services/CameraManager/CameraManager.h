#pragma once

#include <vector>

#include "Models/CameraAgent.h"
#include "Models/VirtualCamera.h"
#include "Services/CameraManager/ICameraManager.h"
#include "engine/scene/Object.h"

namespace Vorplex {

// Switches between the virtual cameras by priority; the rig does the blending.
class CameraManager : public ICameraManager {
public:
    static constexpr int kSelectedPriority = 8;
    static constexpr int kIdlePriority = 4;

    CameraAgent* Camera() const override { return camera.Get(); }
    void SetCamera(CameraAgent* camera_) override { camera = Engine::Weak<CameraAgent>(camera_); }

    void AddVirtualCamera(VirtualCamera* virtualCamera) override;
    void SelectVirtualCamera(VirtualCamera* virtualCamera) override;
    void SelectVirtualCamera(int index) override;
    VirtualCamera* GetCamera(int index) const override;
    void SetVirtualCameraTarget(int cameraIndex, Engine::Transform* target) override;
    // Tweens the follow distance over `duration` seconds (at once when it is not positive).
    void SetVirtualCameraDistance(int cameraIndex, float distance, float duration) override;
    void SnapCameraToTarget(int cameraIndex) override;

    int VirtualCamerasCount() const { return static_cast<int>(virtualCameras.size()); }

private:
    VirtualCamera& At(int index) const;

    Engine::Weak<CameraAgent> camera;
    std::vector<Engine::Weak<VirtualCamera>> virtualCameras;
};

}  // namespace Vorplex
