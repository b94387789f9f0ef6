/*
 * Service interface for starting a routine and stopping it later through the handle that the start
 * returned.
 */
#pragma once

#include "Infrastructure/IService.h"
#include "engine/core/Routine.h"

namespace Vorplex {

class ICoroutineRunner : public IService {
public:
    virtual Engine::RoutineHandle StartCoroutine(Engine::Routine coroutine) = 0;
    virtual void StopCoroutine(Engine::RoutineHandle handle) = 0;
};

}  // namespace Vorplex
