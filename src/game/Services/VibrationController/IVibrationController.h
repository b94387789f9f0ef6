#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"

namespace Vorplex {

class IPlayerProgressManager;

class IVibrationController : public IService, public ISaveable {
public:
    virtual bool IsVibroEnabled() const = 0;
    virtual void Construct(IPlayerProgressManager* playerProgressManager) = 0;
};

}  // namespace Vorplex
