/*
 * Polls the pointer once per update and passes presses and releases to the picker and the robot.
 * Both are weak references, checked separately at each use, so one may be unset or destroyed while
 * the other still reacts.
 */
#include "Services/PlayerController/PlayerController.h"

#include "Grid/GridItemsPicker.h"
#include "Models/Robot/Robot.h"
#include "Services/InputController/IInputController.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex {

PlayerController::PlayerController() {
    UseCallbacks(Engine::kUpdate);
}

void PlayerController::SetGridItemsPicker(Grid::GridItemsPicker* gridItemsPicker_) {
    gridItemsPicker = gridItemsPicker_;
}

void PlayerController::SetRobot(Vorplex::Robot* robot_) {
    robot = robot_;
}

void PlayerController::Update() {
    // Disabled, the controller ignores releases as well as presses; without an input service there
    // is nothing to poll.
    if (!isEnabled || !inputController) return;
    // The input service never reports a press and a release in one frame.
    if (inputController->GetPointerDownOnScene()) {
        if (Grid::GridItemsPicker* picker = gridItemsPicker.Get()) picker->TryToPickItem();
        if (Vorplex::Robot* r = robot.Get()) r->StartCounterRotation();
    } else if (inputController->GetPointerUp()) {
        // DropItem is called on each release, whether or not the press before it picked anything.
        if (Grid::GridItemsPicker* picker = gridItemsPicker.Get()) picker->DropItem();
        if (Vorplex::Robot* r = robot.Get()) r->StartAutoRotation();
    }
}

void PlayerController::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(gridItemsPicker);
    map.Remap(robot);
}

}  // namespace Vorplex
