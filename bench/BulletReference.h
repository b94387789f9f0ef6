#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"

namespace Engine {

// Bullet's own surface values: a touching pair gets the product of its two objects' values.
struct BulletSurface {
    float friction = 1.f;
    float restitution = 1.f;
};

// A box of a dynamic body, posed in the frame of the body's object (the Rigidbody's transform).
struct ReferenceBox {
    Vector3 halfExtents;
    Vector3 position;
    Quaternion rotation;
};

// A dynamic body as PhysicsWorld builds a Rigidbody with its box colliders: one box is the body's own
// shape, several form a compound about the principal axes of their volumes (an empty compound with a
// small ball's inertia for none).
struct ReferenceBody {
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // 1 free, 0 frozen, per world axis.
    Vector3 linearFactor{1.f, 1.f, 1.f};
    Vector3 angularFactor{1.f, 1.f, 1.f};
    // Continuous detection: Bullet's swept ball with the thinnest half extent, as the module sets it.
    bool continuous = false;
    BulletSurface surface;
    std::vector<ReferenceBox> boxes;
};

// A course stepped by Bullet alone: the world settings, shapes and body settings PhysicsWorld would use
// for the same colliders and bodies, and no game objects, transform sync or notifications. The physics
// benchmarks measure the module's own cost against it. The calls taking a PhysicMaterial set it so that
// Bullet's product of the two values matches the module's average for colliders of one material; those
// taking a BulletSurface pass Bullet its values as they are.
class BulletReference {
public:
    BulletReference();
    ~BulletReference();
    BulletReference(const BulletReference&) = delete;
    BulletReference& operator=(const BulletReference&) = delete;

    void SetGravity(const Vector3& gravity);

    void AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                      const PhysicMaterial& material = {});
    // A trigger touches what enters it and pushes nothing back.
    void AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                      const BulletSurface& surface, bool trigger);
    void AddStaticMesh(const Vector3& position, const Quaternion& rotation, const CollisionMesh& mesh,
                       const PhysicMaterial& material = {});
    // The convex hull of the points, with the hull margin MeshCollider gives convex meshes.
    void AddStaticHull(const Vector3& position, const Quaternion& rotation,
                       const std::vector<Vector3>& points, const BulletSurface& surface);
    // Bodies with the Rigidbody defaults (no drag, angular drag 0.05, gravity). Return the body's index.
    std::size_t AddDynamicBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                              float mass, const PhysicMaterial& material = {});
    std::size_t AddDynamicSphere(const Vector3& position, float radius, float mass,
                                 const PhysicMaterial& material = {});
    // A body whose object stands at this pose. It collides with the static objects only, as the robot
    // and its lost parts do on their layers. Returns its index.
    std::size_t AddBody(const ReferenceBody& body, const Vector3& position, const Quaternion& rotation);
    // Out of the world; the index stays taken.
    void RemoveBody(std::size_t index);
    // Puts the body's object at this pose, moving as given (velocities of the centre of mass, in world
    // axes). A teleport is what PhysicsWorld does when game code has moved a body's transform: the body
    // is woken and its inertia and bounds follow at once.
    void SetBodyState(std::size_t index, const Vector3& position, const Quaternion& rotation,
                      const Vector3& velocity, const Vector3& angularVelocity, bool teleport = true);
    // The torque giving this angular acceleration whatever the inertia, as Rigidbody::AddTorque does in
    // the acceleration mode; it acts in the next step.
    void AddAngularAcceleration(std::size_t index, const Vector3& acceleration);

    void Step(float seconds);
    // Every body back at its first pose, at rest and awake.
    void ResetBodies();
    // Where the body's centre of mass is.
    Vector3 BodyPosition(std::size_t index) const;
    std::size_t BodyCount() const;
    std::size_t StaticCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
