/*
 * Wraps a plain Bullet world that callers fill through the Add calls and advance with Step. Impl
 * owns the world and what is in it: static objects in one vector, dynamic bodies in another. A
 * body is addressed by its position in that vector, so RemoveBody empties the slot instead of
 * erasing it, and the methods that touch bodies test for an empty one. Callers give an object's
 * pose while Bullet moves the centre of mass; the body's principal transform leads from one to the
 * other.
 */
#include "BulletReference.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// MeshCollider's margin for convex hulls (Bullet's default of 4 cm is too much for small parts).
constexpr float kHullMargin = 0.01f;

// The module's averaged materials for colliders of one material: the square roots multiply back to it.
BulletSurface SurfaceOf(const PhysicMaterial& material) {
    // Friction 0.4 becomes about 0.632 on both objects, and 0.632 * 0.632 is 0.4 again. Two
    // different materials would not average: 0.4 against 0.1 gives 0.2, not 0.25.
    return {std::sqrt(material.friction), std::sqrt(material.bounciness)};
}

}  // namespace

// The world keeps raw pointers to the four members declared before it, so they must be constructed
// first and destroyed last.
struct BulletReference::Impl {
    struct Body {
        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;  // a compound's boxes
        std::unique_ptr<btRigidBody> body;
        // Pose of the body's own frame (object pose times principal), so ResetBodies hands it to
        // Bullet unconverted.
        btTransform start;
        btTransform principal = btTransform::getIdentity();  // the body's frame in its object's frame
    };
    struct Fixed {
        std::unique_ptr<btTriangleIndexVertexArray> triangles;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        // The vertex array points into these vectors and Bullet reads them while colliding, so
        // they must not be resized while the shape lives.
        CollisionMesh mesh;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Fixed>> statics;
    std::vector<Body> bodies;
    // Step length from which a body's damping is worked out when it is added; Step takes its own
    // length and does not change this one.
    float step = 0.02f;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        detail::WorldSettings::Apply(world);
    }
    // The vectors are destroyed before the world, which would then still hold pointers to freed
    // objects, so everything is taken out first.
    ~Impl() {
        for (Body& b : bodies)
            if (b.body) world.removeRigidBody(b.body.get());
        for (auto& s : statics) world.removeCollisionObject(s->object.get());
    }

    // Expects a shape already in `fixed`. Shape and pose are set before the object is added,
    // because Bullet computes its broadphase bounds at that moment.
    void AddStatic(std::unique_ptr<Fixed> fixed, const btTransform& pose, const BulletSurface& surface,
                   bool trigger = false) {
        fixed->object = std::make_unique<btCollisionObject>();
        fixed->object->setCollisionShape(fixed->shape.get());
        fixed->object->setWorldTransform(pose);
        fixed->object->setFriction(surface.friction);
        fixed->object->setRestitution(surface.restitution);
        // Added to the existing flags, since a fresh collision object already carries Bullet's
        // static flag.
        if (trigger)
            fixed->object->setCollisionFlags(fixed->object->getCollisionFlags() |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The mask is every group except the static one, so two static objects never form a pair.
        world.addCollisionObject(fixed->object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Bullet skips a pair when both objects are inactive. Left active, the ground would keep
        // its contacts with sleeping bodies being computed in every step.
        fixed->object->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(fixed));
    }

    // For shapes centred on their object: principal stays the identity and the object's pose is
    // also that of the centre of mass.
    std::size_t AddBody(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass,
                        const PhysicMaterial& material) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        // There is no motion state to supply a pose, so both of Bullet's copies are set; the
        // interpolation one would otherwise stay at the origin.
        body->setInterpolationWorldTransform(pose);
        const BulletSurface surface = SurfaceOf(material);
        body->setFriction(surface.friction);
        body->setRestitution(surface.restitution);
        body->setDamping(detail::WorldSettings::Damping(0.f, step),
                         detail::WorldSettings::Damping(0.05f, step));
        body->setSleepingThresholds(detail::WorldSettings::kSleepLinear,
                                    detail::WorldSettings::kSleepAngular);
        // With no filter given, these bodies collide with each other as well as with the static
        // objects.
        world.addRigidBody(body.get());
        Body b;
        b.shape = std::move(shape);
        b.body = std::move(body);
        b.start = pose;
        bodies.push_back(std::move(b));
        return bodies.size() - 1;
    }
};

BulletReference::BulletReference() : impl_(std::make_unique<Impl>()) {}
BulletReference::~BulletReference() = default;

// Bullet's own call passes the new gravity to active bodies only. The loop also reaches sleeping
// ones, which would otherwise wake with the old pull; it does not wake them.
void BulletReference::SetGravity(const Vector3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (Impl::Body& b : impl_->bodies)
        if (b.body && !(b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) b.body->setGravity(ToBt(gravity));
}

void BulletReference::AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                                   const PhysicMaterial& material) {
    AddStaticBox(position, rotation, size, SurfaceOf(material), false);
}

void BulletReference::AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                                   const BulletSurface& surface, bool trigger) {
    auto fixed = std::make_unique<Impl::Fixed>();
    // Bullet takes half extents: a size of 12 x 0.5 x 24 becomes 6 x 0.25 x 12.
    fixed->shape = std::make_unique<btBoxShape>(ToBt(size * 0.5f));
    impl_->AddStatic(std::move(fixed), ToBt(position, rotation), surface, trigger);
}

void BulletReference::AddStaticMesh(const Vector3& position, const Quaternion& rotation,
                                    const CollisionMesh& mesh, const PhysicMaterial& material) {
    auto fixed = std::make_unique<Impl::Fixed>();
    // Copied before any pointer is taken, so the caller's mesh may go away afterwards. The mesh
    // needs at least one vertex, as the address of the first is passed on.
    fixed->mesh = mesh;
    fixed->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(fixed->mesh.indices.size() / 3), fixed->mesh.indices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(fixed->mesh.vertices.size()),
        &fixed->mesh.vertices.front().x, static_cast<int>(sizeof(Vector3)));
    fixed->shape = std::make_unique<btBvhTriangleMeshShape>(fixed->triangles.get(), true);
    impl_->AddStatic(std::move(fixed), ToBt(position, rotation), SurfaceOf(material));
}

void BulletReference::AddStaticHull(const Vector3& position, const Quaternion& rotation,
                                    const std::vector<Vector3>& points, const BulletSurface& surface) {
    auto fixed = std::make_unique<Impl::Fixed>();
    // Bullet copies the points into the hull, so they need not outlive the call; there must be at
    // least one.
    auto hull = std::make_unique<btConvexHullShape>(&points.front().x, static_cast<int>(points.size()),
                                                    static_cast<int>(sizeof(Vector3)));
    hull->setMargin(kHullMargin);
    fixed->shape = std::move(hull);
    impl_->AddStatic(std::move(fixed), ToBt(position, rotation), surface);
}

std::size_t BulletReference::AddDynamicBox(const Vector3& position, const Quaternion& rotation,
                                           const Vector3& size, float mass, const PhysicMaterial& material) {
    return impl_->AddBody(std::make_unique<btBoxShape>(ToBt(size * 0.5f)), ToBt(position, rotation), mass,
                          material);
}

std::size_t BulletReference::AddDynamicSphere(const Vector3& position, float radius, float mass,
                                              const PhysicMaterial& material) {
    return impl_->AddBody(std::make_unique<btSphereShape>(radius), ToBt(position, Quaternion::Identity()),
                          mass, material);
}

std::size_t BulletReference::AddBody(const ReferenceBody& spec, const Vector3& position,
                                     const Quaternion& rotation) {
    Impl::Body b;
    const btScalar mass = spec.mass;
    // Smallest half extent in the shape's own frame, so a child's tilt within the compound does
    // not count: 0.4 x 0.1 x 0.2 gives 0.1.
    auto minHalfExtent = [](const btCollisionShape& shape) {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        return std::min({half.x(), half.y(), half.z()});
    };
    // A solid ball has inertia 0.4 * mass * radius squared, so 0.1 * mass is a ball of radius 0.5.
    btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);  // no boxes: a small ball
    btScalar minHalf = 0;
    if (spec.boxes.size() == 1) {
        // One box: the body is the box itself, in the box's own frame.
        const ReferenceBox& box = spec.boxes.front();
        auto shape = std::make_unique<btBoxShape>(ToBt(box.halfExtents));
        b.principal = ToBt(box.position, box.rotation);
        shape->calculateLocalInertia(mass, inertia);
        minHalf = minHalfExtent(*shape);
        b.shape = std::move(shape);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true);
        std::vector<btScalar> masses;
        btScalar totalVolume = 0;
        for (const ReferenceBox& box : spec.boxes) {
            auto child = std::make_unique<btBoxShape>(ToBt(box.halfExtents));
            compound->addChildShape(ToBt(box.position, box.rotation), child.get());
            const btScalar volume = 8.f * box.halfExtents.x * box.halfExtents.y * box.halfExtents.z;
            // Holds volumes for now; they become masses once the total is known.
            masses.push_back(volume);
            totalVolume += volume;
            const btScalar half = minHalfExtent(*child);
            minHalf = minHalf > 0 ? std::min(minHalf, half) : half;
            b.children.push_back(std::move(child));
        }
        if (!masses.empty()) {
            // Mass is shared out by volume: 3 kg over volumes 1 and 2 gives 1 kg and 2 kg. Boxes
            // with no volume at all share it equally, which avoids dividing by zero.
            for (btScalar& m : masses)
                m = totalVolume > 0 ? mass * m / totalVolume : mass / static_cast<btScalar>(masses.size());
            compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
        }
        // Bullet needs the centre of mass at the body's origin, so the children are moved the
        // opposite way and stay where they were relative to the object. Rotation aside, masses 3
        // and 1 at x = 1 and -1 have their centre at 0.5, and the children go to 0.5 and -1.5. The
        // bounds are recomputed once, after the loop.
        const btTransform inverse = b.principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, inverse * compound->getChildTransform(i), false);
        compound->recalculateLocalAabb();
        b.shape = std::move(compound);
    }
    // Bullet reads zero inertia as an axis that cannot turn, so each axis gets a tiny floor: 1e-6
    // up to mass 1, 4e-6 for mass 4.
    inertia.setMax(btVector3(1, 1, 1) * (1e-6f * std::max<btScalar>(mass, 1)));

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    const btTransform pose = ToBt(position, rotation) * b.principal;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // The constructor computed the world inertia for an unrotated body, and setting the transform
    // does not refresh it.
    body.updateInertiaTensor();
    body.setFriction(spec.surface.friction);
    body.setRestitution(spec.surface.restitution);
    // Set before the body is added, because adding gives the world's gravity to a body without
    // this flag.
    if (!spec.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::StaticFilter);
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    body.setDamping(detail::WorldSettings::Damping(spec.drag, impl_->step),
                    detail::WorldSettings::Damping(spec.angularDrag, impl_->step));
    body.setLinearFactor(ToBt(spec.linearFactor));
    body.setAngularFactor(ToBt(spec.angularFactor));
    body.setGravity(spec.useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
    // Sweeping starts when a step moves the body farther than the threshold. With a half extent of
    // 0.1 and steps of 0.02 s that is above 5 m/s, with a ball of radius 0.08. A body without
    // boxes keeps it off.
    if (spec.continuous && minHalf > 0) {
        body.setCcdMotionThreshold(minHalf);
        body.setCcdSweptSphereRadius(0.8f * minHalf);
    }
    body.setSleepingThresholds(detail::WorldSettings::kSleepLinear, detail::WorldSettings::kSleepAngular);
    b.start = pose;
    impl_->bodies.push_back(std::move(b));
    return impl_->bodies.size() - 1;
}

// The body leaves the world before it is freed, and is freed before the shape it points to. A
// second call for the same index does nothing.
void BulletReference::RemoveBody(std::size_t index) {
    Impl::Body& b = impl_->bodies[index];
    if (!b.body) return;
    impl_->world.removeRigidBody(b.body.get());
    b.body.reset();
    b.shape.reset();
    b.children.clear();
}

void BulletReference::SetBodyState(std::size_t index, const Vector3& position, const Quaternion& rotation,
                                   const Vector3& velocity, const Vector3& angularVelocity, bool teleport) {
    Impl::Body& b = impl_->bodies[index];
    if (!b.body) return;
    btRigidBody& body = *b.body;
    const btTransform pose = ToBt(position, rotation) * b.principal;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(ToBt(velocity));
    body.setAngularVelocity(ToBt(angularVelocity));
    // Without a teleport only the pose and velocities are written, and a sleeping body stays
    // asleep.
    if (!teleport) return;
    body.updateInertiaTensor();
    body.activate(true);
    impl_->world.updateSingleAabb(&body);
}

// Turns the acceleration into the body's frame, multiplies by the inertia of each axis and turns
// the torque back. An inverse inertia of 0.5 means inertia 2, so 3 rad/s² about that axis needs a
// torque of 6. A locked axis (inverse 0) gets none.
void BulletReference::AddAngularAcceleration(std::size_t index, const Vector3& acceleration) {
    Impl::Body& b = impl_->bodies[index];
    if (!b.body) return;
    btRigidBody& body = *b.body;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    auto invert = [](btScalar v) { return v > 0 ? 1.f / v : 0.f; };
    const btVector3 inertia(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
    body.applyTorque(basis * ((basis.transpose() * ToBt(acceleration)) * inertia));
    // Applying a torque does not wake a body, and a sleeping one would not respond to it.
    body.activate(true);
}

void BulletReference::Step(float seconds) {
    // Zero substeps makes Bullet take a single step of exactly this length, with no time carried
    // over to the next call; a length of zero advances nothing.
    impl_->world.stepSimulation(seconds, 0, seconds);
}

void BulletReference::ResetBodies() {
    for (Impl::Body& b : impl_->bodies) {
        if (!b.body) continue;
        b.body->setWorldTransform(b.start);
        b.body->setInterpolationWorldTransform(b.start);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->updateInertiaTensor();
        b.body->activate(true);
        impl_->world.updateSingleAabb(b.body.get());
    }
}

// A removed body reads as the zero vector. The index is not checked.
Vector3 BulletReference::BodyPosition(std::size_t index) const {
    const Impl::Body& b = impl_->bodies[index];
    return b.body ? FromBt(b.body->getWorldTransform().getOrigin()) : Vector3{};
}

// Includes the slots of removed bodies, so it is also the index the next body gets.
std::size_t BulletReference::BodyCount() const {
    return impl_->bodies.size();
}

std::size_t BulletReference::StaticCount() const {
    return impl_->statics.size();
}

}  // namespace Engine
