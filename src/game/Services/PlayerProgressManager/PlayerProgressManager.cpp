/*
 * Moves the progress record between memory and the save store, with PlayerProgress(1) as the
 * default.
 */
#include "Services/PlayerProgressManager/PlayerProgressManager.h"

#include <stdexcept>

namespace Vorplex {

PlayerProgress& PlayerProgressManager::GetPlayerProgress() {
    if (!playerProgress)
        throw std::logic_error("PlayerProgressManager: the progress record is read before loading");
    return *playerProgress;
}

void PlayerProgressManager::Load() {
    // Replaces the record object, so references taken earlier from GetPlayerProgress dangle.
    playerProgress = std::make_unique<PlayerProgress>(
        saveLoadManager->Load<PlayerProgress>(ProgressKey, PlayerProgress(1)));
}

void PlayerProgressManager::Save() {
    // Throws through GetPlayerProgress when there is no record yet, before anything is written.
    saveLoadManager->Save<PlayerProgress>(ProgressKey, GetPlayerProgress());
}

}  // namespace Vorplex
