/*
 * Turns presses and drags into a stick vector. Update stores the origin on a press, sets the
 * target to the offset from it while the pointer is held and returns the target to zero on
 * release; the current value then follows the target. GetAxis derives its answer from that current
 * value, so it also eases back after a release when smoothing is on.
 */
#include "Services/InputJoystick/InputJoyStick.h"

#include <algorithm>

#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/InputController/IInputController.h"
#include "Utilities/Utilities.h"
#include "engine/core/Time.h"

namespace Vorplex {

InputJoyStick::InputJoyStick() {
    UseCallbacks(Engine::kUpdate);
}

// A copy keeps the settings; the services and the stick's state belong to the running game.
InputJoyStick::InputJoyStick(const InputJoyStick& other)
    : Engine::Component(other),
      radius(other.radius),
      camZ(other.camZ),
      fixedInitialPosition(other.fixedInitialPosition),
      smoothness(other.smoothness) {}

bool InputJoyStick::PointerCamLocalPosition(Engine::Vector3& out) const {
    const CameraAgent* agent = cameraManager ? cameraManager->Camera() : nullptr;
    const Engine::Camera* camera = agent ? agent->Camera() : nullptr;
    // Leaves out untouched, so callers must test the result; Update then keeps its previous origin
    // and target.
    if (!camera) return false;
    out = inputController->ScreenToLocalCameraPosition(inputController->PointerPosition(), camZ, *camera);
    return true;
}

void InputJoyStick::Update() {
    if (!inputController) return;
    Engine::Vector3 p;
    if (inputController->GetPointerDown()) {
        if (PointerCamLocalPosition(p)) startCamLocalPosition = p;
    } else if (inputController->GetPointerHeld()) {
        if (PointerCamLocalPosition(p)) {
            targetDragLocalCamDirection = p - startCamLocalPosition;
            float length = targetDragLocalCamDirection.Magnitude();
            // With radius 1 and a drag of 1.5, the origin moves 0.5 towards the finger, so turning
            // back takes effect at once instead of after the extra 0.5.
            if (!fixedInitialPosition && length > radius)
                startCamLocalPosition += targetDragLocalCamDirection.Normalized() * (length - radius);
        }
    } else if (inputController->GetPointerUp()) {
        targetDragLocalCamDirection = {};
    }

    if (smoothness < 0.f) {
        dragLocalCamDirection = targetDragLocalCamDirection;
    } else {
        // Rate 10 and a 0.02 s frame cover 0.2 of the gap; a 0.2 s frame would give 2, and the
        // clamp stops it overshooting.
        float t = std::clamp(Engine::Time::DeltaTime() * smoothness, 0.f, 1.f);
        dragLocalCamDirection = Engine::Vector3::Lerp(dragLocalCamDirection, targetDragLocalCamDirection, t);
    }
}

Engine::Vector2 InputJoyStick::GetAxis() const {
    Engine::Vector2 planar{dragLocalCamDirection.x, dragLocalCamDirection.y};
    if (planar.Magnitude() <= 1e-5f) return {};
    float length = dragLocalCamDirection.Magnitude();
    // A zero radius would divide by zero: any deflection is then full.
    float amount = radius > 0.f ? Utilities::Remap(length, 0.f, radius, 0.f, 1.f, true) : 1.f;
    return planar.Normalized() * amount;
}

}  // namespace Vorplex
