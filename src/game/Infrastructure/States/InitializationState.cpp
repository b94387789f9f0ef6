/*
 * Connects the services to the scene just opened and enters RobotAssemblingState at the end of the
 * same call. Input events are switched off while the UI, effects and assembling system are set up,
 * and back on before the hand-over.
 */
#include "Infrastructure/States/InitializationState.h"

#include <stdexcept>

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/InputController/IInputController.h"
#include "Services/LoadingCurtainManager/ILoadingCurtainManager.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/UIFactory/IUIFactory.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Vorplex {

void InitializationState::Enter() {
    FindAndSetMainCamera();
    InitializeEventSystem();
    CreateOrFindUI();
    playerController->Disable();
    effectsFactory->Initialize();
    loadingCurtainManager->Hide();
    assemblingSystemAdapter->Initialize();
    inputController->EnableEventSystem(0.f);
    // Stays last: the call runs this state's Exit and the next state's Enter before it returns.
    gameStateMachine->Enter<RobotAssemblingState>();
}

void InitializationState::FindAndSetMainCamera() {
    Engine::Camera* main = Engine::Camera::Main();
    // A missing camera and a camera without an agent both end in the throw below.
    CameraAgent* agent = main ? main->GetComponent<CameraAgent>() : nullptr;
    if (!agent)
        throw std::logic_error("InitializationState: the main scene has no main camera with a camera agent");
    cameraManager->SetCamera(agent);
}

void InitializationState::InitializeEventSystem() {
    inputController->SetEventSystem(Engine::EventSystem::Current());
    // Undone by EnableEventSystem near the end of Enter.
    inputController->DisableEventSystem();
}

void InitializationState::CreateOrFindUI() {
    uiFactory->Initialize();
}

}  // namespace Vorplex
