#pragma once

#include "Services/InputController/IInputController.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Vorplex {

class InputController : public Engine::Component, public IInputController {
    ENGINE_COMPONENT(InputController)

    void SetEventSystem(Engine::EventSystem* eventSystem_) override { eventSystem = eventSystem_; }
    void DisableEventSystem() override;
    void EnableEventSystem() override;
    // Switches the event system back on after `delay` seconds of real time.
    void EnableEventSystem(float delay) override;

    Engine::EventSystem* EventSystem() const { return eventSystem.Get(); }

private:
    Engine::Routine EnableAfter(float delay);

    Engine::Weak<Engine::EventSystem> eventSystem;
    Engine::RoutineHandle pendingEnable;
};

}  // namespace Vorplex
