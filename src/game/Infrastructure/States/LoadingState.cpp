#include "Infrastructure/States/LoadingState.h"

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/InitializationState.h"
#include "Services/CoroutineRunner/ICoroutineRunner.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/LoadingCurtainManager/ILoadingCurtainManager.h"
#include "Services/SDKManager/ISDKManager.h"
#include "Services/SceneLoader/ISceneLoader.h"

namespace Vorplex {

void LoadingState::Enter() {
    sceneLoader->LoadMainSceneAsync(nullptr, [this] { OnMainSceneLoaded(); });
    sdkManager->Initialize([this] { OnSDKInitialized(); });
    // Loaded while the main scene is still on its way; the level generator reads its place from it.
    servicesLocator->LoadAllServicesData();
    loadingCurtainManager->Show();
}

void LoadingState::OnMainSceneLoaded() {
    servicesLocator->GetService<ICoroutineRunner>()->StartCoroutine(SpawnCurrentLevel());
}

Engine::Routine LoadingState::SpawnCurrentLevel() {
    levelsGenerator->Initialize();
    co_await levelsGenerator->RespawnCurrentLevel();
    if (sdkManager->IsReady()) StartInitializationState();
}

void LoadingState::OnSDKInitialized() {
    if (sceneLoader->IsMainSceneLoaded() && levelsGenerator->IsLevelSpawned()) StartInitializationState();
}

void LoadingState::StartInitializationState() {
    // Both completions check each other; whichever comes last gets here, and only once.
    if (initializationStarted) return;
    initializationStarted = true;
    gameStateMachine->Enter<InitializationState>();
    loadingCurtainManager->Hide();
}

}  // namespace Vorplex
