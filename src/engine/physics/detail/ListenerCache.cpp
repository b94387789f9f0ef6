/*
 * Finds an object's CollisionListener components by casting, and repeats the search only when the
 * cached answer no longer fits the object.
 */
#include "engine/physics/detail/ListenerCache.h"

#include "engine/scene/GameObject.h"

namespace Engine::detail {

const std::vector<ListenerCache::Entry>& ListenerCache::Get(const GameObject& object) {
    const auto& components = object.components();
    // The count starts at the largest size_t, so the first call scans.
    bool valid =
        components.size() == count_ && (components.empty() || last_.Get() == components.back().get());
    if (valid) {
        // A listener that has died forces a new scan, so the returned entries do not hold its raw
        // pointer.
        for (const Entry& e : entries_) {
            if (!e.component) {
                valid = false;
                break;
            }
        }
    }
    if (!valid) {
        entries_.clear();
        for (const auto& c : components)
            if (auto* listener = dynamic_cast<CollisionListener*>(c.get()))
                entries_.push_back({c.get(), listener});
        last_ = components.empty() ? Weak<Component>() : Weak<Component>(components.back().get());
        count_ = components.size();
    }
    return entries_;
}

}  // namespace Engine::detail
