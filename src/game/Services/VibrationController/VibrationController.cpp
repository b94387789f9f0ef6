#include "Services/VibrationController/VibrationController.h"

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"

namespace Vorplex {

void VibrationController::ToggleVibro() {
    isVibroEnabled = !isVibroEnabled;
    onVibroToggled.Raise(isVibroEnabled);
}

void VibrationController::Load() {
    if (playerProgressManager) isVibroEnabled = playerProgressManager->GetPlayerProgress().IsVibroEnabled;
}

void VibrationController::Save() {
    if (playerProgressManager) playerProgressManager->GetPlayerProgress().IsVibroEnabled = isVibroEnabled;
}

}  // namespace Vorplex
