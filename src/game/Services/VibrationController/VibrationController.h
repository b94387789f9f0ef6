#pragma once

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/VibrationController/IVibrationController.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// The vibration switch, kept in the progress record; the haptic presets come with the feedback work.
class VibrationController : public Engine::Component, public IVibrationController {
    ENGINE_COMPONENT(VibrationController)

    bool IsVibroEnabled() const override { return isVibroEnabled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void Load() override { isVibroEnabled = playerProgressManager->GetPlayerProgress().IsVibroEnabled; }
    void Save() override { playerProgressManager->GetPlayerProgress().IsVibroEnabled = isVibroEnabled; }

private:
    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isVibroEnabled = true;
};

}  // namespace Vorplex
