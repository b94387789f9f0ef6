#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"
#include "engine/core/Event.h"

namespace Vorplex {

class IPlayerProgressManager;

class IVibrationController : public IService, public ISaveable {
public:
    virtual bool IsVibroEnabled() const = 0;
    // Carries the new flag.
    virtual Engine::Event<bool>& OnVibroToggled() = 0;
    virtual void Construct(IPlayerProgressManager* playerProgressManager) = 0;
    // Flips the switch; the progress record hears of it at the next save.
    virtual void ToggleVibro() = 0;
    // Haptic patterns; dropped while vibration is off.
    virtual void TriggerFailure() = 0;
    virtual void TriggerHeavyImpact() = 0;
    virtual void TriggerLightImpact() = 0;
    virtual void TriggerMediumImpact() = 0;
    virtual void TriggerSelection() = 0;
    virtual void TriggerSuccess() = 0;
    virtual void TriggerWarning() = 0;
};

}  // namespace Vorplex
