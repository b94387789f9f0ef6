#pragma once

#include "Infrastructure/IService.h"

namespace Engine {
class EventSystem;
}

namespace Vorplex {

// The per-frame pointer state for the scene and the user interface. The pointer flags and blockers
// come with the input handling; what the start-up needs is the switch of the UI event system.
class IInputController : public IService {
public:
    virtual void SetEventSystem(Engine::EventSystem* eventSystem) = 0;
    virtual void DisableEventSystem() = 0;
    virtual void EnableEventSystem() = 0;
    virtual void EnableEventSystem(float delay) = 0;
};

}  // namespace Vorplex
