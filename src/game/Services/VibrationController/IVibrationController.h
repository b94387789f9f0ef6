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
};

}  // namespace Vorplex
