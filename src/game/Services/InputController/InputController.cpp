#include "Services/InputController/InputController.h"

namespace Vorplex {

void InputController::DisableEventSystem() {
    Engine::RoutineScheduler::Current()->Stop(pendingEnable);
    if (auto* es = eventSystem.Get()) es->SetEnabled(false);
}

void InputController::EnableEventSystem() {
    Engine::RoutineScheduler::Current()->Stop(pendingEnable);
    if (auto* es = eventSystem.Get()) es->SetEnabled(true);
}

void InputController::EnableEventSystem(float delay) {
    Engine::RoutineScheduler::Current()->Stop(pendingEnable);
    if (delay <= 0.f) {
        EnableEventSystem();
        return;
    }
    pendingEnable = Engine::RoutineScheduler::Current()->Start(EnableAfter(delay), this);
}

Engine::Routine InputController::EnableAfter(float delay) {
    co_await Engine::WaitForSecondsRealtime{delay};
    if (auto* es = eventSystem.Get()) es->SetEnabled(true);
}

}  // namespace Vorplex
