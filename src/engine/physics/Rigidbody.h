#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/detail/WorldLink.h"
#include "engine/scene/Component.h"

namespace Engine {

namespace detail {
struct BodyNode;
class WorldImpl;
}  // namespace detail

// A body simulated by the physics world. It gathers the colliders of its object and of child objects that
// have no body of their own into one compound shape. After each fixed step the world writes a dynamic body's
// pose to its transform; moving the transform from game code teleports the body. A kinematic body follows
// its transform (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed.
// Velocities are in world space; angular ones in radians per second.
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)

    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping: the velocity loses this fraction per second, roughly.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Velocity of a world point riding the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's frame: from the colliders' volumes unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia (diagonal, about the centre of mass).
    Vector3 inertiaTensor() const;

    // The body's pose as the simulation has it (the transform's, before the body is in a world).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body to a pose in the next step. A kinematic body sweeps there and pushes what it meets.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;

    // Node only when the body is in a world and built (mass properties current).
    detail::BodyNode* Ready() const;
    void SettingsChanged();
    void StructureChanged();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    // Kept while the body is outside a world, handed over when it joins one.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    detail::WorldLink<detail::BodyNode> node_;
};

}  // namespace Engine
