#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
// Calls f on every enabled group from the object upwards, stopping after one that ignores its parents
// or when f returns false.
template <typename F>
void Walk(const GameObject* object, F&& f) {
    for (const GameObject* o = object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1.f;
    Walk(object, [&a](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool on = true;
    Walk(object, [&on](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool on = true;
    Walk(object, [&on](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace Engine
