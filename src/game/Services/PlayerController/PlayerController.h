#pragma once

#include "Services/PlayerController/IPlayerController.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// Turns the player's presses into picking on the grid or steering the robot; the switch is all the
// start-up needs, the rest comes with the grid and the robot.
class PlayerController : public Engine::Component, public IPlayerController {
    ENGINE_COMPONENT(PlayerController)

    bool IsEnabled() const override { return isEnabled; }
    void Enable() override { isEnabled = true; }
    void Disable() override { isEnabled = false; }
    void Construct(IInputController* inputController_) override { inputController = inputController_; }

private:
    IInputController* inputController = nullptr;
    bool isEnabled = false;
};

}  // namespace Vorplex
