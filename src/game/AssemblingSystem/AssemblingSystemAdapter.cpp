/*
 * Finds the assembly scene's two components and passes the robot assembler the services stored by
 * Construct, so Construct has to run before Initialize.
 */
#include "AssemblingSystem/AssemblingSystemAdapter.h"

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Utilities/Utilities.h"
#include "engine/scene/SceneManager.h"

namespace Vorplex {

void AssemblingSystemAdapter::Initialize() {
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    const Engine::Scene* scene = scenes ? scenes->GetActiveScene() : nullptr;
    if (scene) {
        robotAssembler = Utilities::GetComponentInTopChildren<Vorplex::RobotAssembler>(*scene);
        assemblingSystem = Utilities::GetComponentInTopChildren<AssemlblingSystem::AssemblingSystem>(*scene);
    }
    // The assembler needs the services before it can build a robot; the assembling system takes
    // none of them.
    if (Vorplex::RobotAssembler* assembler = robotAssembler.Get())
        assembler->Construct(playerController, cameraManager, effectsFactory, vibrationController,
                             soundManager);
    // Set even when nothing was found, so callers still check both getters for null.
    isInitialized = true;
}

}  // namespace Vorplex
