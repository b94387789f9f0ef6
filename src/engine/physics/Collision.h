#pragma once

#include <span>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// A contact as one side sees it. Valid only during the notification: the contact points live in a buffer
// the world reuses every step.
struct Collision {
    Collider* collider = nullptr;            // the other collider
    Rigidbody* rigidbody = nullptr;          // the other collider's body; none when it is static
    Collider* thisCollider = nullptr;        // which of our colliders touches (a compound body has several)
    std::span<const ContactPoint> contacts;  // none for an exit
    // Our velocity minus the other's, as it was before the step (the approach speed of an impact).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to us in this step.
    Vector3 impulse;

    GameObject* gameObject() const;  // the other collider's object
};

}  // namespace Engine
