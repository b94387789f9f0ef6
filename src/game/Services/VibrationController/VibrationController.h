#pragma once

#include <cstdint>

#include "Services/VibrationController/IVibrationController.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
enum class HapticPreset : std::uint8_t;
}

namespace Vorplex {

class IPlayerProgressManager;

// The haptic feedback and its switch, kept in the progress record. Two patterns come at least `delay`
// seconds apart: a request inside the gap is dropped, not queued.
class VibrationController : public Engine::Component, public IVibrationController {
    ENGINE_COMPONENT(VibrationController)

    VibrationController();

    float delay = 0.05f;

    bool IsVibroEnabled() const override { return isVibroEnabled; }
    Engine::Event<bool>& OnVibroToggled() override { return onVibroToggled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void ToggleVibro() override;
    void TriggerFailure() override;
    void TriggerHeavyImpact() override;
    void TriggerLightImpact() override;
    void TriggerMediumImpact() override;
    void TriggerSelection() override;
    void TriggerSuccess() override;
    void TriggerWarning() override;
    void Load() override;
    void Save() override;

    // Time left before the next pattern may play.
    float CurrentDelay() const { return currentDelay; }

protected:
    void Update() override;

private:
    void Trigger(Engine::HapticPreset preset);

    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isVibroEnabled = true;
    float currentDelay = 0.f;
    Engine::Event<bool> onVibroToggled;
};

}  // namespace Vorplex
