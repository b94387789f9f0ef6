#pragma once

#include "Infrastructure/IService.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class IPlayerController;
class ICameraManager;
class IEffectsFactory;
class IVibrationController;

// The game's handle on the assembly grid: builds the grid and its saved parts at start-up. The grid,
// the shop and the robot assembler come with the assembly work; until then there is nothing to set up.
class AssemblingSystemAdapter : public Engine::Component, public IService {
    ENGINE_COMPONENT(AssemblingSystemAdapter)

    void Construct(IPlayerController* playerController_, ICameraManager* cameraManager_,
                   IEffectsFactory* effectsFactory_, IVibrationController* vibrationController_) {
        playerController = playerController_;
        cameraManager = cameraManager_;
        effectsFactory = effectsFactory_;
        vibrationController = vibrationController_;
    }
    void Initialize() { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }

private:
    IPlayerController* playerController = nullptr;
    ICameraManager* cameraManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    IVibrationController* vibrationController = nullptr;
    bool isInitialized = false;
};

}  // namespace Vorplex
