#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/ListenerCache.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Engine::detail {

class WorldImpl;
struct BodyNode;

// What a Bullet collision object stands for; stored as its user index, the node as its user pointer.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// The world's record of an enabled collider. Static colliders and triggers have a collision object of their
// own; the others are children of their body's compound shape.
struct ColliderNode {
    Collider* collider = nullptr;
    WorldImpl* world = nullptr;
    std::uint32_t id = 0;  // creation order: sorts contacts into a stable delivery order
    std::size_t slot = 0;  // index in the world's list
    BodyNode* owner = nullptr;
    std::unique_ptr<ColliderShape> shape;
    Vector3 shapeScale;
    bool shapeConvexOnly = false;
    bool shapeDirty = true;
    bool trigger = false;  // as built
    bool pending = false;  // a static collider waiting to be built
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    btTransform local = btTransform::getIdentity();  // a trigger on a body: pose in the body's frame
    // The pose the Bullet side was built from: world pose for a static collider, the object's own local
    // pose for one on a body.
    Vector3 cachedPosition;
    Quaternion cachedRotation;
    Vector3 cachedScale;
    int layer = 0;
    std::size_t watch = kNotWatched;  // a static collider in the world: its place in the world's watch list
    ListenerCache listeners;

    static constexpr std::size_t kNotWatched = static_cast<std::size_t>(-1);
};

struct BodyNode {
    Rigidbody* rb = nullptr;
    WorldImpl* world = nullptr;
    std::uint32_t id = 0;
    std::size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;  // the body's shape unless it has a single collider
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool dirty = true;                                   // compound shape and mass properties need a rebuild
    bool kinematic = false;                              // as built
    std::vector<ColliderNode*> colliders;                // compound children
    std::vector<ColliderNode*> triggers;                 // trigger colliders riding the body
    btTransform principal = btTransform::getIdentity();  // Bullet's body frame in the object's frame
    btTransform principalInverse = btTransform::getIdentity();
    // Transform pose as last written or read, to notice game code moving it.
    Vector3 cachedPosition;
    Quaternion cachedRotation;
    Vector3 cachedScale;
    Vector3 preStepVelocity;
    btVector3 preStepOrigin{0, 0, 0};  // centre of mass before the step
    bool wasActive = false;
    bool movePosition = false;
    bool moveRotation = false;
    Vector3 targetPosition;
    Quaternion targetRotation;
    float minHalfExtent = 0.f;
    int layer = 0;
    int depth = 0;
    ListenerCache listeners;
};

}  // namespace Engine::detail
