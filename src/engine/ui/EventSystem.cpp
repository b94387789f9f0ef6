#include "engine/ui/EventSystem.h"

namespace Engine {
namespace {
Weak<EventSystem> current;
}

EventSystem* EventSystem::Current() {
    return current.Get();
}

void EventSystem::RaycastAll(Vector2 /*screenPoint*/, std::vector<GameObject*>& /*hits*/) const {}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) const {
    // Small and reused: the per-frame pointer checks must not allocate.
    static std::vector<GameObject*> hits;
    hits.clear();
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

void EventSystem::OnEnable() {
    current = Weak<EventSystem>(this);
}

void EventSystem::OnDisable() {
    if (current.Get() == this) current.Reset();
}

}  // namespace Engine
