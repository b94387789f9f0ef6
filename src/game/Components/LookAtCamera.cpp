/*
 * Points the object from its own position to the camera's, late in the frame. The service found in
 * Start is kept, while the camera agent is asked for anew on every LateUpdate.
 */
#include "Components/LookAtCamera.h"

#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"

namespace Vorplex {
namespace {

void Face(Engine::Transform& self, const Engine::Vector3& direction) {
    // Compares squared lengths, so within 1e-5 units of the camera there is no usable direction
    // and the last rotation stays.
    if (direction.SqrMagnitude() > 1e-10f) self.SetRotation(Engine::Quaternion::LookRotation(direction));
}

}  // namespace

void LookAtCamera::Start() {
    if (ServicesLocator* locator = ServicesLocator::Instance())
        cameraManager = locator->GetService<ICameraManager>();
}

void LookAtCamera::LateUpdate() {
    const CameraAgent* agent = cameraManager ? cameraManager->Camera() : nullptr;
    if (const Engine::Transform* camera = agent ? agent->transform() : nullptr)
        Face(*transform(), camera->position() - transform()->position());
}

}  // namespace Vorplex
