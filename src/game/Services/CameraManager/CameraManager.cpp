/*
 * Keeps the virtual cameras in a list of weak references and shows one by giving it a higher
 * priority than the rest. A camera's place in the list is the index callers use, so the order of
 * AddVirtualCamera calls decides the numbering. Calls that work on one camera go through At, which
 * throws instead of handing back nothing.
 */
#include "Services/CameraManager/CameraManager.h"

#include <stdexcept>
#include <string>

#include "engine/tween/Tweens.h"

namespace Vorplex {

void CameraManager::AddVirtualCamera(VirtualCamera* virtualCamera) {
    // Cameras of a scene that has been unloaded leave, so a reloaded scene numbers its cameras from 0.
    std::erase_if(virtualCameras, [](const Engine::Weak<VirtualCamera>& c) { return c.IsExpired(); });
    virtualCameras.emplace_back(virtualCamera);
}

void CameraManager::SelectVirtualCamera(VirtualCamera* virtualCamera) {
    for (const auto& c : virtualCameras)
        if (VirtualCamera* v = c.Get()) v->SetPriority(kIdlePriority);
    // Raised after the loop, because the loop also lowers this camera when it is in the list.
    // Passing null leaves them all idle.
    if (virtualCamera) virtualCamera->SetPriority(kSelectedPriority);
}

void CameraManager::SelectVirtualCamera(int index) {
    // An index such as -1 matches no entry, so each live camera ends up idle.
    for (std::size_t i = 0; i < virtualCameras.size(); ++i)
        if (VirtualCamera* v = virtualCameras[i].Get())
            v->SetPriority(static_cast<int>(i) == index ? kSelectedPriority : kIdlePriority);
}

VirtualCamera& CameraManager::At(int index) const {
    VirtualCamera* v = index >= 0 && index < VirtualCamerasCount()
                           ? virtualCameras[static_cast<std::size_t>(index)].Get()
                           : nullptr;
    // Reached for an index outside the list and also for a camera that has since been destroyed.
    if (!v) throw std::out_of_range("CameraManager: no virtual camera at index " + std::to_string(index));
    return *v;
}

VirtualCamera* CameraManager::GetCamera(int index) const {
    return &At(index);
}

void CameraManager::SetVirtualCameraTarget(int cameraIndex, Engine::Transform* target) {
    At(cameraIndex).SetTarget(target);
}

void CameraManager::SetVirtualCameraDistance(int cameraIndex, float distance, float duration) {
    VirtualCamera* v = &At(cameraIndex);
    // An earlier tween would go on writing its own distances over the new one, so it is stopped
    // even when the change is immediate.
    Engine::Tweens::Kill(v);
    if (duration <= 0.f) {
        v->SetFollowDistance(distance);
        return;
    }
    // The tween calls these lambdas on later frames, when the camera may already be gone.
    Engine::Weak<VirtualCamera> weak(v);
    Engine::Tweens::To<float>([weak] { return weak ? weak->FollowDistance() : 0.f; },
                              [weak](const float& d) {
                                  if (weak) weak->SetFollowDistance(d);
                              },
                              distance, duration)
        .SetId(v)
        .SetLink(v);
}

void CameraManager::SnapCameraToTarget(int cameraIndex) {
    At(cameraIndex).SnapToTarget();
}

}  // namespace Vorplex
