#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Runtime;
namespace detail {
class WorldImpl;
}

// The rigid-body world. Constructing one makes it current: colliders and bodies enabled from then on join
// it (those already enabled join at once). It steps once per fixed step of the current runtime, after the
// components' FixedUpdate: it pushes moved transforms in, simulates, writes dynamic bodies' poses back, then
// delivers contact and trigger notifications.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    static PhysicsWorld* Current();

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    // One step of `seconds`; the runtime calls it with Time::FixedDeltaTime().
    void Step(float seconds);
    void SyncTransforms();

    detail::WorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
    Runtime* runtime_ = nullptr;
    EventToken stepToken_ = 0;
};

}  // namespace Engine
