#pragma once

#include "Infrastructure/IService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::AssemlblingSystem {
class AssemblingSystem;
}

namespace Vorplex {

class IPlayerController;
class ICameraManager;
class IEffectsFactory;
class ISoundManager;
class IVibrationController;
class RobotAssembler;

// The game states' way to the robot assembler and the assembling system of the assembly scene. Made and
// constructed by the bootstrap; Initialize finds both once the assembly scene is open.
class AssemblingSystemAdapter : public Engine::Component, public IService {
    ENGINE_COMPONENT(AssemblingSystemAdapter)

    void Construct(IPlayerController* playerController_, ICameraManager* cameraManager_,
                   IEffectsFactory* effectsFactory_, IVibrationController* vibrationController_,
                   ISoundManager* soundManager_ = nullptr) {
        playerController = playerController_;
        cameraManager = cameraManager_;
        effectsFactory = effectsFactory_;
        vibrationController = vibrationController_;
        soundManager = soundManager_;
    }
    // Takes the first robot assembler and the first assembling system among the active scene's root
    // objects (children are not searched), then constructs the robot assembler with the services.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // None until Initialize has found one.
    Vorplex::RobotAssembler* RobotAssembler() const { return robotAssembler.Get(); }
    AssemlblingSystem::AssemblingSystem* AssemblingSystem() const { return assemblingSystem.Get(); }

private:
    IPlayerController* playerController = nullptr;
    ICameraManager* cameraManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    IVibrationController* vibrationController = nullptr;
    ISoundManager* soundManager = nullptr;
    Engine::Weak<Vorplex::RobotAssembler> robotAssembler;
    Engine::Weak<AssemlblingSystem::AssemblingSystem> assemblingSystem;
    bool isInitialized = false;
};

}  // namespace Vorplex
