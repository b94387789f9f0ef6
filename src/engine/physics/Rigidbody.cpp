/*
 * Keeps a body's settings and passes them to its Bullet counterpart, reached through node_ while
 * the body is in a world. Without a node, setters only store values, velocities use the local
 * fields, and forces do nothing. Cheap settings are applied in place through SettingsChanged,
 * while mass, kinematic state and centre of mass go through StructureChanged. Code that depends on
 * mass properties gets its node from Ready, which has the world finish any pending build first.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Nodes.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Transform.h"

namespace Engine {

using detail::FromBt;
using detail::ToBt;

Rigidbody::~Rigidbody() {
    // The node names its own world, which need not be the current one. Nothing happens if the body
    // has already left it.
    if (detail::BodyNode* node = node_.Get()) node->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (detail::BodyNode* node = node_.Get()) node->world->RemoveBody(*this);
}

detail::BodyNode* Rigidbody::Ready() const {
    detail::BodyNode* node = node_.Get();
    // Changing the structure and building it are separate steps, so the node may be out of date
    // until this call.
    if (node) node->world->EnsureBuilt(*node);
    return node;
}

void Rigidbody::SettingsChanged() {
    if (detail::BodyNode* node = node_.Get()) {
        node->world->ApplyBodySettings(*node);
        // Bullet does not move a sleeping body, so without waking it a change such as gravity
        // being switched on would go unnoticed.
        node->body->activate(true);
    }
}

void Rigidbody::StructureChanged() {
    if (detail::BodyNode* node = node_.Get()) node->world->BodyStructureChanged(*node);
}

void Rigidbody::SetMass(float mass) {
    // Bullet treats zero mass as static, so a dynamic body needs a small positive one. Clamping
    // before the comparison means that a second SetMass(0) changes nothing.
    mass = std::max(mass, 1e-6f);
    if (mass == mass_) return;  // a rebuild re-adds the body to the world
    mass_ = mass;
    StructureChanged();
}

void Rigidbody::SetDrag(float drag) {
    // Negative damping would add speed, so it is cut off at zero.
    drag_ = std::max(drag, 0.f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.f);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Only a real change is worth a rebuild.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    StructureChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detectionMode_ = mode;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    const detail::BodyNode* node = node_.Get();
    return node ? FromBt(node->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    detail::BodyNode* node = node_.Get();
    if (!node) {
        velocity_ = velocity;
        return;
    }
    btRigidBody& body = *node->body;
    // The linear factor is 0 on a frozen axis, and setLinearVelocity does not apply it itself.
    // With factor (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
    body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const detail::BodyNode* node = node_.Get();
    return node ? FromBt(node->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    detail::BodyNode* node = node_.Get();
    if (!node) {
        angularVelocity_ = angularVelocity;
        return;
    }
    btRigidBody& body = *node->body;
    // Same masking as for the linear velocity, here with the angular factor.
    body.setAngularVelocity(ToBt(angularVelocity) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const detail::BodyNode* node = Ready();
    // Linear velocity plus spin times arm: at rest but turning at (0, 2, 0), a point 1 unit along
    // x from the centre of mass moves at (0, 0, -2).
    if (!node) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& body = *node->body;
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

Vector3 Rigidbody::centerOfMass() const {
    if (const detail::BodyNode* node = Ready()) return FromBt(node->principal.getOrigin());
    // Outside a world no collider volumes have been gathered, so an unset centre reads as the
    // object's origin.
    return customCenterOfMass_ ? centerOfMass_ : Vector3{};
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    // Bullet keeps the body's frame at its centre of mass, so moving the centre takes a structural
    // change.
    StructureChanged();
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    StructureChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (const detail::BodyNode* node = Ready()) return FromBt(node->body->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const {
    const detail::BodyNode* node = Ready();
    // A kinematic body, or one outside a world, reports zero for all three moments.
    if (!node || node->kinematic) return {};
    const btVector3 inverse = node->body->getInvInertiaDiagLocal();
    // Bullet stores inverse moments, so 0.5 reads back as 2. An inverse of 0 means the axis cannot
    // be turned; it is reported as 0 rather than dividing by zero.
    auto invert = [](btScalar v) { return v > 0 ? 1.f / v : 0.f; };
    return {invert(inverse.x()), invert(inverse.y()), invert(inverse.z())};
}

Vector3 Rigidbody::position() const {
    const detail::BodyNode* node = node_.Get();
    if (!node || !node->inWorld) return transform()->position();
    // Bullet's transform is that of the centre of mass, so the offset to the object's frame is
    // undone. With a centre of mass 1 above the origin and the Bullet body at height 5, the
    // unrotated object is at 4.
    return FromBt((node->body->getWorldTransform() * node->principalInverse).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    const detail::BodyNode* node = node_.Get();
    if (!node || !node->inWorld) return transform()->rotation();
    return FromBt((node->body->getWorldTransform() * node->principalInverse).getRotation()).Normalized();
}

void Rigidbody::MovePosition(const Vector3& position) {
    detail::BodyNode* node = node_.Get();
    if (!node) {
        transform()->SetPosition(position);
        return;
    }
    // Only a target is recorded, so position() does not change yet, and a second call before the
    // step replaces the first. Position and rotation have separate flags, so either can be moved
    // alone.
    node->movePosition = true;
    node->targetPosition = position;
    node->body->activate(true);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    detail::BodyNode* node = node_.Get();
    if (!node) {
        transform()->SetRotation(rotation);
        return;
    }
    node->moveRotation = true;
    // The target is normalised because only a unit quaternion is a pure rotation.
    node->targetRotation = rotation.Normalized();
    node->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Impulses are divided by the mass at once, so the mass must be up to date before they are
    // applied.
    detail::BodyNode* node = Ready();
    if (!node || node->kinematic) return;
    btRigidBody& body = *node->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass later, so it cancels: at mass 2, an acceleration of 3
            // becomes a force of 6 and again an acceleration of 3.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; setting the
            // velocity directly does not, so it is done here to keep frozen axes still.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    detail::BodyNode* node = Ready();
    if (!node || node->kinematic) return;
    btRigidBody& body = *node->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration whatever the inertia: I * a, in world axes.
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            const btVector3 inverse = body.getInvInertiaDiagLocal();
            auto invert = [](btScalar v) { return v > 0 ? 1.f / v : 0.f; };
            const btVector3 inertia(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
            // The transpose takes the vector into the body's principal axes, where inertia is one
            // number per axis, and the basis takes the result back. With unrotated axes and
            // inertia (2, 4, 4), an acceleration of (1, 1, 0) needs a torque of (2, 4, 0).
            body.applyTorque(basis * ((basis.transpose() * t) * inertia));
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    detail::BodyNode* node = Ready();
    if (!node || node->kinematic) return;
    btRigidBody& body = *node->body;
    const btVector3 f = ToBt(force);
    // Bullet expects the point relative to the centre of mass, in world axes. A zero arm gives no
    // spin.
    const btVector3 arm = ToBt(worldPosition) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            // The mass cancels for the linear part only; the spin still depends on the body's
            // inertia.
            body.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times the change gives that linear velocity change at once, and
            // also adds the spin from the arm.
            body.applyImpulse(f * mass_, arm);
            break;
    }
    body.activate(true);
}

void Rigidbody::WakeUp() {
    if (detail::BodyNode* node = node_.Get()) node->body->activate(true);
}

void Rigidbody::Sleep() {
    detail::BodyNode* node = node_.Get();
    if (!node || node->kinematic) return;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    node->body->setLinearVelocity(btVector3(0, 0, 0));
    node->body->setAngularVelocity(btVector3(0, 0, 0));
    node->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    const detail::BodyNode* node = node_.Get();
    // A body outside the world or a kinematic one never counts as asleep, whatever its Bullet
    // activation state.
    return node && node->inWorld && !node->kinematic && !node->body->isActive();
}

}  // namespace Engine
