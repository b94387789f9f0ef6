#pragma once

#include <cstddef>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"

namespace Engine {

// A course stepped by Bullet alone: the world settings, shapes and body settings PhysicsWorld would use
// for the same colliders and bodies, and no game objects, transform sync or notifications. The physics
// benchmark measures the module's own cost against it. Materials are set so that Bullet's product of the
// two values matches the module's average for colliders of one material.
class BulletReference {
public:
    BulletReference();
    ~BulletReference();
    BulletReference(const BulletReference&) = delete;
    BulletReference& operator=(const BulletReference&) = delete;

    void AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                      const PhysicMaterial& material = {});
    void AddStaticMesh(const Vector3& position, const Quaternion& rotation, const CollisionMesh& mesh,
                       const PhysicMaterial& material = {});
    // Bodies with the Rigidbody defaults (no drag, angular drag 0.05, gravity). Return the body's index.
    std::size_t AddDynamicBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                              float mass, const PhysicMaterial& material = {});
    std::size_t AddDynamicSphere(const Vector3& position, float radius, float mass,
                                 const PhysicMaterial& material = {});

    void Step(float seconds);
    // Every body back at its first pose, at rest and awake.
    void ResetBodies();
    Vector3 BodyPosition(std::size_t index) const;
    std::size_t BodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
