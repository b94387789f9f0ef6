/*
 * Copies the camera's viewing direction onto the object late in the frame. Start looks the camera
 * service up once, and the rotation stays as it was while the service, its agent or the agent's
 * transform is missing.
 */
#include "Components/LookAsCamera.h"

#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"

namespace Vorplex {
namespace {

void Face(Engine::Transform& self, const Engine::Vector3& direction) {
    if (direction.SqrMagnitude() > 1e-10f) self.SetRotation(Engine::Quaternion::LookRotation(direction));
}

}  // namespace

void LookAsCamera::Start() {
    if (ServicesLocator* locator = ServicesLocator::Instance())
        cameraManager = locator->GetService<ICameraManager>();
}

void LookAsCamera::LateUpdate() {
    const CameraAgent* agent = cameraManager ? cameraManager->Camera() : nullptr;
    if (const Engine::Transform* camera = agent ? agent->transform() : nullptr)
        Face(*transform(), camera->forward());
}

}  // namespace Vorplex
