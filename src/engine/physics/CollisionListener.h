#pragma once

namespace Engine {

class Collider;
struct Collision;

// Mix-in for components that want contact and trigger notifications. They arrive after each fixed step for
// the colliders of the component's own object and, when that object carries a body, for every collider of
// the body. Enter comes in the first step of a contact, Stay in each later step while it lasts, Exit in the
// first step without it. Contacts with a destroyed or disabled collider end without an Exit. Disabled
// listener components hear nothing.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // The other collider of an overlap in which at least one of the two is a trigger.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

}  // namespace Engine
