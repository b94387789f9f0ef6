/*
 * Gives access to the default save file, wipes stored data and saves all services when the app
 * loses focus. Construct supplies the pointers the other methods use: before it, a focus loss
 * saves nothing and a wipe leaves the progress record alone.
 */
#include "Services/SaveLoadManager/SaveLoadManager.h"

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/BootstrapState.h"
#include "Infrastructure/States/InitializationState.h"
#include "Infrastructure/States/LoadingState.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace Vorplex {

void SaveLoadManager::Construct(GameStateMachine* gameStateMachine_, ServicesLocator* servicesLocator_,
                                IPlayerProgressManager* playerProgressManager_) {
    gameStateMachine = gameStateMachine_;
    servicesLocator = servicesLocator_;
    playerProgressManager = playerProgressManager_;
}

Engine::SaveFile& SaveLoadManager::Store() {
    return Engine::SaveFile::Default();
}

void SaveLoadManager::ClearAllSaves() {
    Engine::SaveFile::Default().DeleteFile();
    Engine::Preferences::Default().DeleteAll();
    Engine::Preferences::Default().Save();
    // The record in memory must be reset too, or the next save would write the old progress back.
    if (playerProgressManager) playerProgressManager->Clear();
    Engine::Log::Error("Saves are deleted!");
}

void SaveLoadManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || !servicesLocator) return;
    // With no state machine or no current state, the casts below all fail and the save goes ahead.
    IState* state = gameStateMachine ? gameStateMachine->CurrentState() : nullptr;
    // Behind the loading curtain nothing has been loaded yet that could be saved.
    if (dynamic_cast<BootstrapState*>(state) || dynamic_cast<LoadingState*>(state) ||
        dynamic_cast<InitializationState*>(state))
        return;
    servicesLocator->SaveAllServicesData();
}

}  // namespace Vorplex
