#pragma once

#include "Services/CoroutineRunner/ICoroutineRunner.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// Runs routines on a long-lived object, so they survive scene loads with it.
class CoroutineRunner : public Engine::Component, public ICoroutineRunner {
    ENGINE_COMPONENT(CoroutineRunner)

    Engine::RoutineHandle StartCoroutine(Engine::Routine coroutine) override {
        return Engine::RoutineScheduler::Current()->Start(std::move(coroutine), this);
    }
    void StopCoroutine(Engine::RoutineHandle handle) override {
        Engine::RoutineScheduler::Current()->Stop(handle);
    }
};

}  // namespace Vorplex
