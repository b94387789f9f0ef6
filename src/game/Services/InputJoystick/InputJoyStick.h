#pragma once

#include "Services/InputJoystick/IInputJoyStick.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// The on-screen stick's input service; its axis comes with the input handling.
class InputJoyStick : public Engine::Component, public IInputJoyStick {
    ENGINE_COMPONENT(InputJoyStick)

    void Construct(IInputController* inputController_, ICameraManager* cameraManager_) override {
        inputController = inputController_;
        cameraManager = cameraManager_;
    }

private:
    IInputController* inputController = nullptr;
    ICameraManager* cameraManager = nullptr;
};

}  // namespace Vorplex
