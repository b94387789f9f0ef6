/*
 * Owns the simulation and ties its lifetime to the current-world pointer and the runtime's physics
 * event. Without a runtime at construction nothing drives Step, so the owner must call it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {
namespace {
PhysicsWorld* current = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {
    current = this;
    if (Runtime* runtime = Runtime::Current()) {
        runtime_ = runtime;
        // The callback captures this, so the destructor must unsubscribe it.
        stepToken_ = runtime->OnPhysicsStep.Subscribe([this] { Step(Time::FixedDeltaTime()); });
    }
    impl_->RegisterExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // The saved runtime pointer is used only while that runtime is still current.
    if (runtime_ && Runtime::Current() == runtime_) runtime_->OnPhysicsStep.Unsubscribe(stepToken_);
    // A world created later keeps its place as current.
    if (current == this) current = nullptr;
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->SetGravity(gravity);
}

void PhysicsWorld::Step(float seconds) {
    impl_->Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

}  // namespace Engine
