#include "Services/PlayerController/PlayerController.h"

#include "Grid/GridItemsPicker.h"
#include "Services/InputController/IInputController.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex {

PlayerController::PlayerController() {
    UseCallbacks(Engine::kUpdate);
}

void PlayerController::SetGridItemsPicker(Grid::GridItemsPicker* gridItemsPicker_) {
    gridItemsPicker = gridItemsPicker_;
}

void PlayerController::Update() {
    if (!isEnabled || !inputController) return;
    // The input service never reports a press and a release in one frame.
    if (inputController->GetPointerDownOnScene()) {
        if (Grid::GridItemsPicker* picker = gridItemsPicker.Get()) picker->TryToPickItem();
    } else if (inputController->GetPointerUp()) {
        if (Grid::GridItemsPicker* picker = gridItemsPicker.Get()) picker->DropItem();
    }
}

void PlayerController::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(gridItemsPicker);
}

}  // namespace Vorplex
