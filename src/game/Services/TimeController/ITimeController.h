/*
 * Lets game code pause, resume or scale game time without depending on the engine's clock.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class ITimeController : public IService {
public:
    virtual void PauseTime() = 0;
    virtual void PlayNormalTime() = 0;
    virtual void SetTime(float timeScale) = 0;
};

}  // namespace Vorplex
