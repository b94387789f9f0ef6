#include "BulletReference.h"

#include <cmath>
#include <vector>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {

using detail::FromBt;
using detail::ToBt;

struct BulletReference::Impl {
    struct Body {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        btTransform start;
    };
    struct Fixed {
        std::unique_ptr<btTriangleIndexVertexArray> triangles;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        CollisionMesh mesh;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Fixed>> statics;
    std::vector<Body> bodies;
    float step = 0.02f;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        detail::WorldSettings::Apply(world);
    }
    ~Impl() {
        for (Body& b : bodies) world.removeRigidBody(b.body.get());
        for (auto& s : statics) world.removeCollisionObject(s->object.get());
    }

    void AddStatic(std::unique_ptr<Fixed> fixed, const btTransform& pose, const PhysicMaterial& material) {
        fixed->object = std::make_unique<btCollisionObject>();
        fixed->object->setCollisionShape(fixed->shape.get());
        fixed->object->setWorldTransform(pose);
        fixed->object->setFriction(std::sqrt(material.friction));
        fixed->object->setRestitution(std::sqrt(material.bounciness));
        world.addCollisionObject(fixed->object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        fixed->object->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(fixed));
    }

    std::size_t AddBody(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass,
                        const PhysicMaterial& material) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setFriction(std::sqrt(material.friction));
        body->setRestitution(std::sqrt(material.bounciness));
        body->setDamping(detail::WorldSettings::Damping(0.f, step),
                         detail::WorldSettings::Damping(0.05f, step));
        body->setSleepingThresholds(detail::WorldSettings::kSleepLinear,
                                    detail::WorldSettings::kSleepAngular);
        world.addRigidBody(body.get());
        bodies.push_back({std::move(shape), std::move(body), pose});
        return bodies.size() - 1;
    }
};

BulletReference::BulletReference() : impl_(std::make_unique<Impl>()) {}
BulletReference::~BulletReference() = default;

void BulletReference::AddStaticBox(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                                   const PhysicMaterial& material) {
    auto fixed = std::make_unique<Impl::Fixed>();
    fixed->shape = std::make_unique<btBoxShape>(ToBt(size * 0.5f));
    impl_->AddStatic(std::move(fixed), ToBt(position, rotation), material);
}

void BulletReference::AddStaticMesh(const Vector3& position, const Quaternion& rotation,
                                    const CollisionMesh& mesh, const PhysicMaterial& material) {
    auto fixed = std::make_unique<Impl::Fixed>();
    fixed->mesh = mesh;
    fixed->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(fixed->mesh.indices.size() / 3), fixed->mesh.indices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(fixed->mesh.vertices.size()),
        &fixed->mesh.vertices.front().x, static_cast<int>(sizeof(Vector3)));
    fixed->shape = std::make_unique<btBvhTriangleMeshShape>(fixed->triangles.get(), true);
    impl_->AddStatic(std::move(fixed), ToBt(position, rotation), material);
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

void BulletReference::Step(float seconds) {
    impl_->world.stepSimulation(seconds, 0, seconds);
}

void BulletReference::ResetBodies() {
    for (Impl::Body& b : impl_->bodies) {
        b.body->setWorldTransform(b.start);
        b.body->setInterpolationWorldTransform(b.start);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->updateInertiaTensor();
        b.body->activate(true);
        impl_->world.updateSingleAabb(b.body.get());
    }
}

Vector3 BulletReference::BodyPosition(std::size_t index) const {
    return FromBt(impl_->bodies[index].body->getWorldTransform().getOrigin());
}

std::size_t BulletReference::BodyCount() const {
    return impl_->bodies.size();
}

}  // namespace Engine
