#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IInputController;

class IPlayerController : public IService {
public:
    virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void Construct(IInputController* inputController) = 0;
};

}  // namespace Vorplex
