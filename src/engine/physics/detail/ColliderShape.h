#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"

namespace Engine::detail {

// A collider's Bullet shape, built for one world scale. Members are declared so that the shape goes
// before what it refers to.
struct ColliderShape {
    std::shared_ptr<const CollisionMesh> meshData;  // triangle arrays a concave mesh points into
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btCollisionShape> unscaled;  // a concave mesh under its scaling wrapper
    std::unique_ptr<btCollisionShape> shape;     // what goes into the world
    Vector3 offset;                              // shape origin in the collider's frame, scaled
    float volume = 0.f;                          // shares the body's mass between colliders
};

}  // namespace Engine::detail
