#pragma once

#include "Services/InputJoystick/IInputJoyStick.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// A virtual stick under the finger: the press sets its origin, the drag from there is the stick, measured
// in the camera's local space at depth camZ.
class InputJoyStick : public Engine::Component, public IInputJoyStick {
    ENGINE_COMPONENT(InputJoyStick)

    InputJoyStick();
    InputJoyStick(const InputJoyStick& other);

    // Stick radius, in camera-space units.
    float radius = 1.f;
    // Depth in front of the camera at which the pointer is projected.
    float camZ = 10.f;
    // When false, the origin is dragged along once the finger goes beyond the radius.
    bool fixedInitialPosition = false;
    // Negative: no smoothing; else the per-second rate at which the stick follows the finger.
    float smoothness = -1.f;

    Engine::Vector2 GetAxis() const override;
    void Construct(IInputController* inputController_, ICameraManager* cameraManager_) override {
        inputController = inputController_;
        cameraManager = cameraManager_;
    }

protected:
    void Update() override;

private:
    // The pointer in camera space at depth camZ; false when there is no camera to project with.
    bool PointerCamLocalPosition(Engine::Vector3& out) const;

    Engine::Vector3 startCamLocalPosition;
    Engine::Vector3 dragLocalCamDirection;
    Engine::Vector3 targetDragLocalCamDirection;
    IInputController* inputController = nullptr;
    ICameraManager* cameraManager = nullptr;
};

}  // namespace Vorplex
