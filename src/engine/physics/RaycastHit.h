#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; none when it is static
    Vector3 point;                   // on the surface that was hit
    Vector3 normal;                  // of that surface, facing the query
    float distance = 0.f;            // along the query's direction, from its origin

    Transform* transform() const;  // the hit collider's object
};

}  // namespace Engine
