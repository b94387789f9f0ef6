#pragma once

namespace Engine {

// Surface of a collider. Two touching colliders use the average of their values.
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.f;  // 0: no bounce, 1: keeps all its speed
};

}  // namespace Engine
