#pragma once

#include "Infrastructure/IService.h"

namespace Engine {
class Transform;
}

namespace Vorplex {

class CameraAgent;
class VirtualCamera;

// The real camera's agent and the virtual cameras, addressed by their index: 0 the grid view, 1 the run,
// 2 the finish. An index outside the list is the caller's error and throws std::out_of_range, except in
// SelectVirtualCamera(index), where it leaves every camera unselected.
class ICameraManager : public IService {
public:
    virtual CameraAgent* Camera() const = 0;
    virtual void AddVirtualCamera(VirtualCamera* virtualCamera) = 0;
    virtual void SelectVirtualCamera(VirtualCamera* virtualCamera) = 0;
    virtual void SelectVirtualCamera(int index) = 0;
    virtual void SetCamera(CameraAgent* camera) = 0;
    virtual void SetVirtualCameraTarget(int cameraIndex, Engine::Transform* target) = 0;
    virtual void SetVirtualCameraDistance(int cameraIndex, float distance, float duration) = 0;
    virtual void SnapCameraToTarget(int cameraIndex) = 0;
    virtual VirtualCamera* GetCamera(int index) const = 0;
};

}  // namespace Vorplex
