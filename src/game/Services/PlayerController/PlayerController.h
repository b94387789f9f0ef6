#pragma once

#include "Services/PlayerController/IPlayerController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {

// Turns the pointer's press and release into the player's actions: a press on the scene picks a grid
// item and counter-rotates a running robot, a release anywhere drops the item and lets the robot spin on
// its own again. A press over the user interface never picks (a shop card puts its part on the finger
// itself) and never counter-rotates, but its release still drops and lets go.
class PlayerController : public Engine::Component, public IPlayerController {
    ENGINE_COMPONENT(PlayerController)

    PlayerController();

    bool IsEnabled() const override { return isEnabled; }
    void Enable() override { isEnabled = true; }
    void Disable() override { isEnabled = false; }
    void SetGridItemsPicker(Grid::GridItemsPicker* gridItemsPicker_) override;
    Grid::GridItemsPicker* GridItemsPicker() const { return gridItemsPicker.Get(); }
    void SetRobot(Robot* robot_) override;
    // The last robot given; none once it has been destroyed.
    Vorplex::Robot* Robot() const { return robot.Get(); }
    void Construct(IInputController* inputController_) override { inputController = inputController_; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    Engine::Weak<Grid::GridItemsPicker> gridItemsPicker;
    Engine::Weak<Vorplex::Robot> robot;
    IInputController* inputController = nullptr;
    bool isEnabled = true;
};

}  // namespace Vorplex
