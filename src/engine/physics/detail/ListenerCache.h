#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/CollisionListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
}

namespace Engine::detail {

// The components of one object that implement CollisionListener, looked up again only when the object's
// components change (so a step with contacts does no casting). A change is seen from the component count,
// the last component (components are only ever added at the end) and the listeners still being alive.
class ListenerCache {
public:
    struct Entry {
        Weak<Component> component;
        CollisionListener* listener = nullptr;
    };

    const std::vector<Entry>& Get(const GameObject& object);

private:
    std::vector<Entry> entries_;
    Weak<Component> last_;
    std::size_t count_ = ~std::size_t{0};
};

}  // namespace Engine::detail
