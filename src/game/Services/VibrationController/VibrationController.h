#pragma once

#include "Services/VibrationController/IVibrationController.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class IPlayerProgressManager;

// The vibration switch, kept in the progress record. The haptic presets (what the triggers play, and the
// gap between two patterns) come with the haptics layer: until then the triggers play nothing.
class VibrationController : public Engine::Component, public IVibrationController {
    ENGINE_COMPONENT(VibrationController)

    bool IsVibroEnabled() const override { return isVibroEnabled; }
    Engine::Event<bool>& OnVibroToggled() override { return onVibroToggled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void ToggleVibro() override;
    void TriggerFailure() override {}
    void TriggerHeavyImpact() override {}
    void TriggerLightImpact() override {}
    void TriggerMediumImpact() override {}
    void TriggerSelection() override {}
    void TriggerSuccess() override {}
    void TriggerWarning() override {}
    void Load() override;
    void Save() override;

private:
    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isVibroEnabled = true;
    Engine::Event<bool> onVibroToggled;
};

}  // namespace Vorplex
