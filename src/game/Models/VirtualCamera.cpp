/*
 * Passes the game's camera settings on to a rig camera and registers with the camera manager at
 * start. The setters do nothing while no rig camera is set.
 */
#include "Models/VirtualCamera.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/CameraManager/ICameraManager.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex {

void VirtualCamera::Start() {
    if (ServicesLocator* locator = ServicesLocator::Instance())
        locator->GetService<ICameraManager>()->AddVirtualCamera(this);
}

void VirtualCamera::SetPriority(int priority) {
    if (rigCamera) rigCamera->priority = priority;
}

void VirtualCamera::SetTarget(Engine::Transform* target) {
    if (rigCamera) rigCamera->SetFollow(target);
}

void VirtualCamera::SetFollowDistance(float distance) {
    if (rigCamera) rigCamera->followDistance = distance;
}

void VirtualCamera::SnapToTarget() {
    if (!rigCamera || !rigCamera->Follow()) return;
    // Off and on again: the rig then places it on its target without damping.
    rigCamera->SetEnabled(false);
    rigCamera->SetEnabled(true);
}

void VirtualCamera::RemapReferences(const Engine::CloneMap& map) {
    // A cloned camera should drive the rig camera cloned along with it, not the template's.
    map.Remap(rigCamera);
}

}  // namespace Vorplex
