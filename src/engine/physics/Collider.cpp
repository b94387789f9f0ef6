/*
 * Ties a collider to a physics world through its node: enabling adds it, disabling or destruction
 * removes it, and shape changes are passed on. While node_ yields no node, the last three do
 * nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Nodes.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {

Collider::~Collider() {
    // Freed without being disabled first (a teardown): the world must not keep pointing here.
    if (detail::ColliderNode* node = node_.Get()) node->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not trigger a shape update.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    const detail::ColliderNode* node = node_.Get();
    // Null both outside a world and without an owning body.
    return node && node->owner ? node->owner->rb : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    // Uses the node's own world, not the current one.
    if (detail::ColliderNode* node = node_.Get()) node->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (detail::ColliderNode* node = node_.Get()) node->world->ColliderChanged(*node);
}

}  // namespace Engine
