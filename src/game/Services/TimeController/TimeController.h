/*
 * Implements time control by writing the engine's global time scale. Nothing is remembered: the
 * last call wins, and PlayNormalTime sets 1 rather than the scale used before a pause.
 */
#pragma once

#include "Services/TimeController/ITimeController.h"
#include "engine/core/Time.h"

namespace Vorplex {

class TimeController : public ITimeController {
public:
    void PauseTime() override { Engine::Time::SetTimeScale(0.f); }
    void PlayNormalTime() override { Engine::Time::SetTimeScale(1.f); }
    void SetTime(float timeScale) override { Engine::Time::SetTimeScale(timeScale); }
};

}  // namespace Vorplex
