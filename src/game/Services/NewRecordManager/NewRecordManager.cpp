#include "Services/NewRecordManager/NewRecordManager.h"

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"

namespace Vorplex {

void NewRecordManager::TryToShowFlagAt(float positionX) {
    const PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    if (progress.DistanceTraveled < progress.MaxDistanceTraveled || positionX <= currentFlagPositionX) return;
    currentFlagPositionX = positionX;
    ShowFlag();
}

}  // namespace Vorplex
