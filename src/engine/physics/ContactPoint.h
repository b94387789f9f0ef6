#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// One point of a contact, seen from the object that receives the notification.
struct ContactPoint {
    Vector3 point;     // world space, between the two surfaces
    Vector3 normal;    // unit, from the other collider towards this one
    float separation;  // distance between the surfaces; negative while they overlap
};

}  // namespace Engine
