#include "engine/ui/EventSystem.h"

namespace Engine {
namespace {
Weak<EventSystem> current;
}

EventSystem* EventSystem::Current() {
    return current.Get();
}

void EventSystem::OnEnable() {
    current = Weak<EventSystem>(this);
}

void EventSystem::OnDisable() {
    if (current.Get() == this) current.Reset();
}

}  // namespace Engine
