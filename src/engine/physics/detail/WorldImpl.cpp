/*
 * Keeps a Bullet world in step with the scene's bodies and colliders, simulates it and answers ray
 * and sphere queries. Each collider belongs to the nearest body at or above its object, or stands
 * alone as a static object. Changes mostly just mark nodes dirty or pending, and Flush does the
 * building. Step flushes, looks for moved or reparented objects, flushes again, pushes poses in,
 * simulates, writes poses back and then delivers contacts. Queries flush too, but see transforms
 * moved by game code only after SyncTransforms or the next step.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/LayerTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine::detail {
namespace {

constexpr int kAllFilter = btBroadphaseProxy::AllFilter;
// Queries asked for "infinitely far" stop here: longer rays lose precision in single floats.
constexpr float kMaxQueryDistance = 1.0e4f;

// How a Bullet object takes part in pair filtering.
struct Role {
    const BodyNode* body = nullptr;  // the body it is, or rides on
    bool dynamic = false;
    bool trigger = false;
    int layer = 0;
};

// An object with neither user index gets the default role: no body, not dynamic, layer 0. A
// trigger riding a body names that body but is not marked dynamic, so PairFilter judges it by the
// trigger rule.
Role RoleOf(const btCollisionObject* object) {
    Role role;
    if (object->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const BodyNode*>(object->getUserPointer());
        role.body = body;
        role.dynamic = !body->kinematic;
        role.layer = body->layer;
    } else if (object->getUserIndex() == kColliderObject) {
        const auto* node = static_cast<const ColliderNode*>(object->getUserPointer());
        role.body = node->owner;
        role.trigger = node->trigger;
        role.layer = node->layer;
    }
    return role;
}

// Decides which pairs the broadphase hands on: never a body with its own triggers; solid pairs need a
// dynamic body, trigger pairs need a body of any kind; and the layer matrix has the last word.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Role a = RoleOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const Role b = RoleOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            // Two triggers, or a trigger and a static collider, with no body on either side are
            // dropped here. A kinematic body is enough to keep the pair.
            if (!a.body && !b.body) return false;
        } else if (!a.dynamic && !b.dynamic) {
            return false;
        }
        return LayersCollide(a.layer, b.layer);
    }
};

const PhysicMaterial* MaterialOf(const btCollisionObjectWrapper* wrap) {
    // The leaf shape says which collider of a compound touches; a triangle of a mesh has no owner of its own.
    if (const void* p = wrap->getCollisionShape()->getUserPointer())
        return &static_cast<const ColliderNode*>(p)->collider->material();
    // With no child index the lookup falls back to the body's first collider.
    const ColliderNode* node = WorldImpl::ResolveCollider(wrap->getCollisionObject(), -1);
    return node ? &node->collider->material() : nullptr;
}

// Bullet multiplies the two materials; ours average them, per collider even inside a compound.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int) {
    const PhysicMaterial* a = MaterialOf(wrap0);
    const PhysicMaterial* b = MaterialOf(wrap1);
    // Without a collider on both sides the values Bullet has already put into the point stay in
    // force.
    if (!a || !b) return false;
    // Friction 0.2 against 0.6 gives 0.4, where a product would give 0.12.
    point.m_combinedFriction = 0.5f * (a->friction + b->friction);
    point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
    return true;
}

// The search starts at the parent, so an object does not count as below itself.
bool IsBelow(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* p = object->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

int Depth(const GameObject* object) {
    int depth = 0;
    for (const GameObject* p = object->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// The collider a query may report, or none when the mask or the trigger rule leaves it out.
struct QueryFilter {
    std::uint32_t layerMask;
    bool triggers;

    // A cheap test before any shape is examined. Layers wait until Accept, because the children of
    // one compound may sit on different layers and the body alone cannot answer for them.
    bool MayHit(const btCollisionObject* object) const {
        if (object->getUserIndex() == kColliderObject) {
            const auto* node = static_cast<const ColliderNode*>(object->getUserPointer());
            return triggers || !node->trigger;
        }
        return object->getUserIndex() == kBodyObject;
    }
    ColliderNode* Accept(const btCollisionObject* object,
                         const btCollisionWorld::LocalShapeInfo* info) const {
        // A compound reports its child's index with no shape part.
        const int child = (info && info->m_shapePart == -1) ? info->m_triangleIndex : -1;
        ColliderNode* node = WorldImpl::ResolveCollider(object, child);
        if (!node || (node->trigger && !triggers)) return nullptr;
        // The layer is read from the object itself, so a change counts before the next step has
        // copied it to the node. The mask keeps the shift below 32.
        const int layer = node->collider->gameObject()->layer() & 31;
        return ((layerMask >> layer) & 1u) ? node : nullptr;
    }
};

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Returning the old fraction tells Bullet to carry on as if nothing had been hit. Each
        // accepted hit shortens the ray, so whatever lies behind it is passed over and the nearest
        // one remains.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        ColliderNode* hitNode = filter.Accept(result.m_collisionObject, result.m_localShapeInfo);
        if (!hitNode) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        node = hitNode;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    QueryFilter filter;
    ColliderNode* node = nullptr;
    btVector3 normal{0, 0, 0};
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweep(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Works as in ClosestRay: a rejected hit leaves the fraction as it was, so a filtered
        // collider does not hide one behind it.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        ColliderNode* hitNode = filter.Accept(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!hitNode) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        node = hitNode;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        point = result.m_hitPointLocal;  // Bullet gives the sweep's hit point in world space
        return result.m_hitFraction;
    }
    QueryFilter filter;
    ColliderNode* node = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// The sweep of a fast compound body: it stops at solid things it may collide with, coming towards them.
struct SweepGuard final : btCollisionWorld::ConvexResultCallback {
    SweepGuard(btRigidBody& body, const btOverlapFilterCallback& filter, const btVector3& motion)
        : me(body), pairs(filter), direction(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Leaves out the body itself, triggers, which have no contact response, and pairs that
        // PairFilter would refuse in the simulation.
        return other != &me && other->hasContactResponse() &&
               pairs.needBroadphaseCollision(proxy, me.getBroadphaseHandle());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces the body moves along or away from are ignored, or a body sliding on the floor
        // would stop dead. For motion (5, 0, 0) a floor normal (0, 1, 0) gives 0 and is skipped; a
        // wall normal (-1, 0, 0) gives -5 and counts.
        if (result.m_hitCollisionObject == &me || normal.dot(direction) >= 0) return m_closestHitFraction;
        m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        return m_closestHitFraction;
    }
    btRigidBody& me;
    const btOverlapFilterCallback& pairs;
    btVector3 direction;
};

void FillHit(RaycastHit* hit, const ColliderNode* node, float distance, const Vector3& point,
             const btVector3& normal) {
    // Callers that need just a yes or no pass null.
    if (!hit) return;
    hit->collider = node->collider;
    hit->rigidbody = node->owner ? node->owner->rb : nullptr;
    hit->distance = distance;
    hit->point = point;
    // A normal of almost no length cannot be normalised, so the hit reports a zero vector instead.
    hit->normal = normal.fuzzyZero() ? Vector3{} : FromBt(normal.normalized());
}

}  // namespace

void WorldSettings::Apply(btDiscreteDynamicsWorld& world) {
    // Only moving objects get new bounds each step; static ones are updated when they are moved.
    world.setForceUpdateAllAabbs(false);
}

float WorldSettings::Damping(float drag, float step) {
    if (drag <= 0.f || step <= 0.f) return 0.f;
    const float keptPerStep = 1.f / (1.f + drag * step);
    return std::clamp(1.f - std::pow(keptPerStep, 1.f / step), 0.f, 1.f);
}

namespace {

// Bullet keeps pools of contact manifolds and collision algorithms, 4096 of each by default: over 4 MB,
// every page of it written when the pools are built. A course's contacts need a few dozen; a world that
// outgrows the pools takes the rest from the heap, so the smaller pools change only the memory.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

WorldImpl::WorldImpl()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    // Set before anything is added, because Bullet asks the filter when a pair first forms and
    // does not ask again for pairs it already holds.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    WorldSettings::Apply(*world_);
    // This hook is global to Bullet and not tied to one world; it is called for objects carrying
    // CF_CUSTOM_MATERIAL_CALLBACK, which BuildBody and BuildObject set.
    gContactAddedCallback = &CombineMaterials;
    layerVersion_ = Layers().version;
    colliders_.reserve(64);
    statics_.reserve(64);
    bodies_.reserve(32);
    ordered_.reserve(32);
}

// Objects leave the Bullet world before their nodes free them, and each component's node handle is
// cleared so that it does not point at freed memory. The world itself goes last, when it no longer
// refers to any of them.
WorldImpl::~WorldImpl() {
    contacts_.Clear();
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->node_.Set(nullptr);
    }
    for (auto& c : colliders_) {
        if (c->objectInWorld) world_->removeCollisionObject(c->object.get());
        c->collider->node_.Set(nullptr);
    }
    ordered_.clear();
    statics_.clear();
    chains_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
}

// --- Ownership -------------------------------------------------------------------------------------------

BodyNode* WorldImpl::FindOwner(const GameObject* start) const {
    // The walk begins at the object itself, so a body beside the collider wins over one further
    // up. Bodies that are not registered, or belong to another world, are passed over.
    for (const GameObject* o = start; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
                BodyNode* node = rb->node_.Get();
                if (node && node->world == this) return node;
            }
        }
    }
    return nullptr;
}

// Hands the colliders on this object and below to the body, taking them from a body higher up or
// from the static set. Recursion stops at a child with a registered body of its own; root skips
// that test, because there the body found would be the claiming one.
void WorldImpl::Claim(GameObject& object, BodyNode& body, bool root) {
    if (!root) {
        for (const auto& component : object.components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()))
                if (rb->node_.Get()) return;  // a body of its own keeps this branch
        }
    }
    for (const auto& component : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            ColliderNode* node = collider->node_.Get();
            if (node && node->world == this && node->owner != &body) Attach(*node, &body);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Claim(*object.GetChild(i), body, false);
}

// Detaches first in any case, so attaching to the same owner again is a full refresh and cannot
// list the node twice. With an owner the body is rebuilt by the next Flush; without one the
// collider waits as pending to get its own static object.
void WorldImpl::Attach(ColliderNode& node, BodyNode* owner) {
    Detach(node);
    node.owner = owner;
    if (owner) {
        (node.collider->isTrigger() ? owner->triggers : owner->colliders).push_back(&node);
        owner->dirty = true;
    } else {
        node.pending = true;
    }
    MarkStructureDirty();
}

// Leaves the node with no owner and not pending, so nothing would build it again: the caller must
// attach it or free it. A node without an owner or an object in the world passes through unharmed,
// which is how a new one starts.
void WorldImpl::Detach(ColliderNode& node) {
    if (BodyNode* body = node.owner) {
        std::erase(body->colliders, &node);
        std::erase(body->triggers, &node);
        // Out of Bullet's hands now: the shape may be rebuilt or freed before the body is rebuilt.
        if (node.shape) {
            btCollisionShape* shape = node.shape->shape.get();
            // A single collider's shape is set on the body directly rather than through the
            // compound. The body falls back to its compound, which outlives the shape, and returns
            // to the world when it is rebuilt.
            if (body->body->getCollisionShape() == shape) {
                // The body's only shape: it cannot stay in the world without it.
                if (body->inWorld) world_->removeRigidBody(body->body.get());
                body->inWorld = false;
                body->body->setCollisionShape(body->compound.get());
            }
            body->compound->removeChildShape(shape);
        }
        body->dirty = true;
    }
    if (node.objectInWorld) {
        world_->removeCollisionObject(node.object.get());
        node.objectInWorld = false;
        Unwatch(node);
    }
    node.owner = nullptr;
    node.pending = false;
    MarkStructureDirty();
}

void WorldImpl::AddCollider(Collider& collider) {
    if (collider.node_.Get()) return;
    auto owned = std::make_unique<ColliderNode>();
    ColliderNode* node = owned.get();
    node->collider = &collider;
    node->world = this;
    // Bodies and colliders draw from one counter, so an id also tells which was registered first;
    // contact order and body order rest on that.
    node->id = nextId_++;
    node->slot = colliders_.size();
    colliders_.push_back(std::move(owned));
    collider.node_.Set(node);
    // Looked up now rather than at the first contact, which would allocate in the middle of a run.
    node->listeners.Get(*collider.gameObject());
    Attach(*node, FindOwner(collider.gameObject()));
}

void WorldImpl::RemoveCollider(Collider& collider) {
    ColliderNode* node = collider.node_.Get();
    if (!node) return;
    // Detach takes the shape out of Bullet and Forget drops the contact records, both of which
    // hold pointers to the node, so they come before it is freed by pop_back.
    Detach(*node);
    contacts_.Forget(node);
    collider.node_.Set(nullptr);
    const std::size_t slot = node->slot;
    // The last node fills the gap and learns its new slot: removing slot 1 of 4 moves the node
    // from slot 3 to slot 1. The list's order is therefore not the creation order.
    if (slot + 1 != colliders_.size()) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
}

void WorldImpl::ColliderChanged(ColliderNode& node) {
    // Re-attaching moves a collider between the compound and the trigger list and rebuilds its shape.
    node.shapeDirty = true;
    // The owner is passed by value, so it survives Detach clearing node.owner inside Attach.
    Attach(node, node.owner);
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.node_.Get()) return;
    auto owned = std::make_unique<BodyNode>();
    BodyNode* node = owned.get();
    node->rb = &rb;
    node->world = this;
    node->id = nextId_++;
    node->slot = bodies_.size();
    node->compound = std::make_unique<btCompoundShape>(true);
    // Just a starting state, with the empty compound as shape: the body is not in the world yet,
    // and BuildBody sets the real shape, mass and inertia before adding it.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, node->compound.get(),
                                                  btVector3(1, 1, 1));
    node->body = std::make_unique<btRigidBody>(info);
    node->body->setUserPointer(node);
    node->body->setUserIndex(kBodyObject);
    // Velocities set or kept while the body was outside a world carry over into this one.
    node->body->setLinearVelocity(ToBt(rb.velocity_));
    node->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    bodies_.push_back(std::move(owned));
    ordered_.push_back(node);
    orderDirty_ = true;
    rb.node_.Set(node);
    node->listeners.Get(*rb.gameObject());
    // Colliders registered earlier may already be static or belong to a body higher up; this one
    // is nearer and takes them over.
    Claim(*rb.gameObject(), *node, true);
    node->dirty = true;
    MarkStructureDirty();
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyNode* node = rb.node_.Get();
    if (!node) return;
    // Kept for a later world, as a body outside a world keeps its velocity.
    rb.velocity_ = FromBt(node->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(node->body->getAngularVelocity());
    if (node->inWorld) {
        world_->removeRigidBody(node->body.get());
        node->inWorld = false;
    }
    // Cleared before FindOwner below, which starts at this same object and would otherwise find
    // the body being removed.
    rb.node_.Set(nullptr);
    // Its colliders go to the next body up, or become static.
    BodyNode* heir = FindOwner(rb.gameObject());
    // Worked through as a copy, because Attach erases each collider from the very lists being
    // read. The node must outlive the loop, since Detach still reaches it through the collider's
    // owner.
    scratch_.assign(node->colliders.begin(), node->colliders.end());
    scratch_.insert(scratch_.end(), node->triggers.begin(), node->triggers.end());
    for (ColliderNode* c : scratch_) Attach(*c, heir);
    scratch_.clear();
    std::erase(ordered_, node);
    const std::size_t slot = node->slot;
    if (slot + 1 != bodies_.size()) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
}

void WorldImpl::BodyStructureChanged(BodyNode& node) {
    node.dirty = true;
    MarkStructureDirty();
}

void WorldImpl::RegisterExisting() {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) return;
    // Parents first, so a body is there before the colliders below it.
    auto visit = [this](auto& self, GameObject& object) -> void {
        // An inactive object hides its whole subtree, so the walk does not go below it.
        if (!object.activeInHierarchy()) return;
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component* component = object.components()[i].get();
            if (!component->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(component))
                AddBody(*rb);
            else if (auto* collider = dynamic_cast<Collider*>(component))
                AddCollider(*collider);
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) self(self, *object.GetChild(i));
    };
    // Objects kept across scene loads live in a scene of their own, which is visited after the
    // active one.
    for (Scene* scene : {scenes->GetActiveScene(), &scenes->DontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) visit(visit, *scene->GetRoot(i));
    }
}

// --- Building --------------------------------------------------------------------------------------------

ColliderNode* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) {
    // Maps what Bullet reports back to a collider. A separate collision object names its node
    // directly. For a body, the child index counts only while the compound is the body's shape;
    // with a single shape, or an index out of range such as -1, the first collider is the answer.
    // A body without colliders gives null.
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderNode*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyNode*>(object->getUserPointer());
    const btCompoundShape& compound = *body->compound;
    if (object->getCollisionShape() == &compound && childIndex >= 0 &&
        childIndex < compound.getNumChildShapes()) {
        if (void* p = compound.getChildShape(childIndex)->getUserPointer())
            return static_cast<ColliderNode*>(p);
    }
    return body->colliders.empty() ? nullptr : body->colliders.front();
}

void WorldImpl::EnsureShape(ColliderNode& node, bool convexOnly) {
    const Vector3 scale = node.collider->transform()->lossyScale();
    // The shape has the scale baked in, so a changed world scale needs a new one, as does
    // switching between convex and concave.
    if (node.shape && !node.shapeDirty && scale == node.shapeScale && convexOnly == node.shapeConvexOnly)
        return;
    // Replacing the shape frees the old one, so for a body's solid colliders BuildBody has to
    // empty the compound before calling this.
    node.shape = node.collider->MakeShape(scale, convexOnly);
    // ResolveCollider and MaterialOf find their way from a compound's child back to the collider
    // through this pointer.
    node.shape->shape->setUserPointer(&node);
    node.shapeScale = scale;
    node.shapeConvexOnly = convexOnly;
    node.shapeDirty = false;
}

void WorldImpl::EnsureBuilt(BodyNode& node) {
    if (node.dirty) BuildBody(node);
}

void WorldImpl::BuildBody(BodyNode& node) {
    Rigidbody& rb = *node.rb;
    Transform& t = *rb.transform();
    btRigidBody& body = *node.body;
    btCompoundShape& compound = *node.compound;
    // Shape, mass and flags are about to change. Taking the body out drops its pairs and contacts,
    // and adding it at the end lets Bullet sort it in afresh as dynamic or not.
    if (node.inWorld) {
        world_->removeRigidBody(&body);
        node.inWorld = false;
    }
    const bool kinematic = rb.isKinematic_;
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const Quaternion inverse = rotation.Inverse();
    // A collider's shape pose in the object's frame (the body's frame before the principal axes).
    auto relativePose = [&](const ColliderNode& c) {
        const Transform& ct = *c.collider->transform();
        const Quaternion r = ct.rotation();
        // The offset is already scaled, so it is only rotated. Without rotation, a body at (1, 0,
        // 0) and a collider at (3, 0, 0) with offset (0, 1, 0) give the relative position (2, 1,
        // 0).
        const Vector3 p = ct.position() + r * c.shape->offset;
        return btTransform(ToBt((inverse * r).Normalized()), ToBt(inverse * (p - origin)));
    };
    // Notes the local pose, which stays the same while the body moves; CheckStructure compares
    // with it to notice a collider shifted within the body.
    auto cacheLocal = [](ColliderNode& c) {
        const Transform& ct = *c.collider->transform();
        c.cachedPosition = ct.localPosition();
        c.cachedRotation = ct.localRotation();
        c.cachedScale = ct.localScale();
        c.layer = ct.gameObject()->layer();
    };

    // Emptied before EnsureShape runs, since that may free shapes the children still point to.
    // Going from the back keeps the remaining indices valid.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (ColliderNode* c : node.colliders) {
        // Dynamic bodies ask for convex shapes; a kinematic one may keep a concave mesh.
        EnsureShape(*c, !kinematic);
        c->trigger = false;
        cacheLocal(*c);
    }
    auto minHalfExtent = [](const btCollisionShape& shape) {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        return std::min({half.x(), half.y(), half.z()});
    };

    const btScalar mass = rb.mass_;
    btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body without colliders: a small ball
    node.principal.setIdentity();
    node.minHalfExtent = 0;
    // A custom centre of mass rules this path out, because the shape's own origin would be the
    // centre of mass.
    if (node.colliders.size() == 1 && !rb.customCenterOfMass_) {
        // One collider: the body is the shape itself, in the shape's own frame. Cheaper contacts, and
        // Bullet's continuous detection only works on such convex bodies.
        const btCollisionShape& shape = *node.colliders.front()->shape->shape;
        node.principal = relativePose(*node.colliders.front());
        // A kinematic body ends up with zero inertia anyway, and its shape may be a concave mesh,
        // for which Bullet has no inertia to give.
        if (!kinematic) shape.calculateLocalInertia(mass, inertia);
        node.minHalfExtent = minHalfExtent(shape);
        body.setCollisionShape(node.colliders.front()->shape->shape.get());
    } else {
        masses_.clear();
        btScalar totalVolume = 0;
        for (ColliderNode* c : node.colliders) {
            compound.addChildShape(relativePose(*c), c->shape->shape.get());
            masses_.push_back(c->shape->volume);
            totalVolume += c->shape->volume;
            const btScalar half = minHalfExtent(*c->shape->shape);
            // Keeps the thinnest child's half extent; zero stands for none seen so far.
            node.minHalfExtent = node.minHalfExtent > 0 ? std::min(node.minHalfExtent, half) : half;
        }
        if (!kinematic && !masses_.empty()) {
            // Mass is shared out by volume: mass 10 over volumes 1 and 3 becomes 2.5 and 7.5. If
            // the volumes add up to zero, each collider gets an equal part, which avoids dividing
            // by zero.
            for (btScalar& m : masses_)
                m = totalVolume > 0 ? mass * m / totalVolume : mass / static_cast<btScalar>(masses_.size());
            // Bullet stores inertia as three numbers along the body's own axes, so the body frame
            // has to be turned to the axes in which the compound's inertia is diagonal.
            compound.calculatePrincipalAxisTransform(masses_.data(), node.principal, inertia);
        }
        // Only the origin is replaced; the axes and the inertia stay as computed from the
        // colliders.
        if (rb.customCenterOfMass_) node.principal.setOrigin(ToBt(rb.centerOfMass_));
        // Children are moved into the new body frame so that they stay put on the object: with the
        // principal origin at (0.5, 0, 0) and no turn, a child at (2, 0, 0) goes to (1.5, 0, 0).
        // The bounds are left alone for each child and worked out once afterwards.
        const btTransform inverse = node.principal.inverse();
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            compound.updateChildTransform(i, inverse * compound.getChildTransform(i), false);
        compound.recalculateLocalAabb();
        body.setCollisionShape(&compound);
    }
    // Bullet reads an inertia of zero as an axis that cannot turn at all, so each axis gets a tiny
    // floor: 1e-6 for masses up to 1, growing with the mass above that.
    inertia.setMax(btVector3(1, 1, 1) * (1e-6f * std::max<btScalar>(mass, 1)));
    node.principalInverse = node.principal.inverse();

    body.setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : inertia);
    // Read after setMassProps, which sets or clears the static flag itself according to the mass.
    int flags = (body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    node.kinematic = kinematic;

    const btTransform pose = ToBt(origin, rotation) * node.principal;
    body.setWorldTransform(pose);
    // Set along with the world pose, so that Bullet does not take the jump from the old pose for
    // movement.
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
    node.cachedPosition = origin;
    node.cachedRotation = rotation;
    node.cachedScale = t.localScale();
    node.layer = rb.gameObject()->layer();
    node.depth = Depth(rb.gameObject());

    world_->addRigidBody(&body, kAllFilter, kAllFilter);
    node.inWorld = true;
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Follows addRigidBody, which may give the body the world's gravity; a body that opts out gets
    // its own value back here.
    ApplyBodySettings(node);

    // Triggers come last because their local pose needs the finished principal frame and
    // BuildObject places them by the body's new world pose.
    for (ColliderNode* trigger : node.triggers) {
        EnsureShape(*trigger, false);
        trigger->local = node.principalInverse * relativePose(*trigger);
        cacheLocal(*trigger);
        BuildObject(*trigger);
    }
    node.dirty = false;
}

void WorldImpl::ApplyBodySettings(BodyNode& node) {
    const Rigidbody& rb = *node.rb;
    btRigidBody& body = *node.body;
    // Damping depends on step_, which is why Step calls this for all bodies when the step length
    // changes.
    body.setDamping(WorldSettings::Damping(rb.drag_, step_), WorldSettings::Damping(rb.angularDrag_, step_));
    auto free = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints_, flag) ? 0.f : 1.f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors scale only what forces and impulses add, so speed the body already has along a
    // frozen axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    int flags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity_) flags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(flags);
    body.setGravity(rb.useGravity_ && !node.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    // A thinnest half of zero, as with no colliders, leaves no size to sweep with, so continuous
    // detection stays off.
    if (rb.detectionMode_ == CollisionDetectionMode::Discrete || node.minHalfExtent <= 0) {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    } else {
        // Sweep once the body moves more than its thinnest half per step, with a ball that fits inside it.
        body.setCcdMotionThreshold(node.minHalfExtent);
        // With a half extent of 0.5 the sweep starts beyond 0.5 of movement per step and uses a
        // ball of radius 0.4. SweepCompound reads the same two values back for compound bodies.
        body.setCcdSweptSphereRadius(0.8f * node.minHalfExtent);
    }
    body.setSleepingThresholds(WorldSettings::kSleepLinear, WorldSettings::kSleepAngular);
}

// Builds the separate collision object of a static collider or a trigger. For one on a body, the
// caller must already have made its shape and set its local pose, as BuildBody does; a static one
// gets its shape here.
void WorldImpl::BuildObject(ColliderNode& node) {
    if (node.objectInWorld) {
        world_->removeCollisionObject(node.object.get());
        node.objectInWorld = false;
        Unwatch(node);
    }
    const bool riding = node.owner != nullptr;
    if (!riding) EnsureShape(node, false);
    if (!node.object) node.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *node.object;
    object.setCollisionShape(node.shape->shape.get());
    object.setUserPointer(&node);
    object.setUserIndex(kColliderObject);
    node.trigger = node.collider->isTrigger();
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (node.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const Transform& ct = *node.collider->transform();
    if (riding) {
        object.setWorldTransform(node.owner->body->getWorldTransform() * node.local);
    } else {
        const Vector3 p = ct.position();
        const Quaternion q = ct.rotation();
        object.setWorldTransform(ToBt(p + q * node.shape->offset, q));
        node.cachedPosition = p;
        node.cachedRotation = q;
        // World scale for a static collider, whereas BuildBody stores the local scale for those on
        // a body; CheckStructure compares each kind accordingly.
        node.cachedScale = ct.lossyScale();
    }
    node.layer = ct.gameObject()->layer();
    world_->addCollisionObject(&object, kAllFilter, kAllFilter);
    node.objectInWorld = true;
    // A trigger riding a body keeps checking even while the body sleeps; static ones wait for visitors.
    object.forceActivationState(riding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    node.pending = false;
    // Triggers on a body are moved by PushPoses and checked with it, so only static colliders go
    // on the watch list.
    if (!riding) Watch(node);
}

void WorldImpl::Watch(ColliderNode& node) {
    // A collider already on the list keeps its place and just has its layer and poses noted again.
    if (node.watch == ColliderNode::kNotWatched) {
        node.watch = statics_.size();
        statics_.push_back({&node, node.collider->transform(), node.layer, {}, nullptr});
    }
    StaticWatch& w = statics_[node.watch];
    w.layer = node.layer;
    NoteWatch(w);
}

void WorldImpl::Unwatch(ColliderNode& node) {
    const std::size_t slot = node.watch;
    if (slot == ColliderNode::kNotWatched) return;
    // A chain with no users left stays in the list, where AcquireChain can fill it anew instead of
    // allocating.
    if (AncestorChain* chain = statics_[slot].chain) --chain->users;
    // The last entry moves into the gap, and its node has to learn the new index or its next
    // Unwatch would remove the wrong one.
    if (slot + 1 != statics_.size()) {
        statics_[slot] = statics_.back();
        statics_[slot].node->watch = slot;
    }
    statics_.pop_back();
    node.watch = ColliderNode::kNotWatched;
}

namespace {

// Bit for bit, which is cheaper than comparing floats and never misses a change that moves a pose.
template <typename T>
bool Same(const T& a, const T& b) {
    // Values that compare equal but differ in bits, such as 0 and -0, count as changed; that costs
    // one extra pose comparison and nothing else.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

PoseLink LinkOf(const Transform& t) {
    return {t.parent(), t.localPosition(), t.localRotation(), t.localScale()};
}

bool LinkHolds(const Transform& t, const PoseLink& link) {
    return t.parent() == link.parent && Same(t.localPosition(), link.localPosition) &&
           Same(t.localRotation(), link.localRotation) && Same(t.localScale(), link.localScale);
}

}  // namespace

void WorldImpl::NoteWatch(StaticWatch& w) {
    w.own = LinkOf(*w.transform);
    // Under the same parent the chain can stay, since ChainUnchanged has renewed its links if they
    // differed.
    if (w.chain && w.chain->subject == w.own.parent) return;
    if (w.chain) --w.chain->users;
    w.chain = w.own.parent ? AcquireChain(w.own.parent) : nullptr;
}

// Colliders with the same parent share one record of all transforms above them, counted by users,
// so the poses of those ancestors are stored and compared once for the whole group.
WorldImpl::AncestorChain* WorldImpl::AcquireChain(const Transform* subject) {
    AncestorChain* free = nullptr;
    for (const auto& c : chains_) {
        // Users is tested along with the subject, because a record nobody uses may name a
        // transform that is long gone.
        if (c->users > 0 && c->subject == subject) {
            ++c->users;
            return c.get();
        }
        if (c->users == 0 && !free) free = c.get();
    }
    if (!free) free = chains_.emplace_back(std::make_unique<AncestorChain>()).get();
    free->subject = subject;
    free->links = 0;
    for (const Transform* at = subject; at; at = at->parent()) {
        // A hierarchy with more than kMaxLinks levels is not recorded. Marked too deep, it counts
        // as changed on every check, so its colliders compare full world poses each time.
        if (free->links == AncestorChain::kMaxLinks) {
            free->links = AncestorChain::kTooDeep;
            break;
        }
        free->link[free->links++] = LinkOf(*at);
    }
    free->users = 1;
    free->checked = 0;
    return free;
}

bool WorldImpl::ChainUnchanged(AncestorChain& c) {
    // The answer is kept for the current pass: of 100 colliders under one parent, the first does
    // the comparing and the other 99 read the result.
    if (c.checked == checks_) return c.unchanged;
    c.checked = checks_;
    // Up from the colliders' parent, stopping at the first difference: it only ever reaches transforms
    // that are still ancestors.
    c.unchanged = c.links != AncestorChain::kTooDeep;
    const Transform* at = c.subject;
    for (int i = 0; c.unchanged && i < c.links; ++i) {
        c.unchanged = LinkHolds(*at, c.link[i]);
        // The recorded parent equals the live one at this point, because LinkHolds has just
        // compared them; otherwise the loop ends before it is used.
        at = c.link[i].parent;
    }
    if (c.unchanged) return true;
    // Its colliders work out their poses again this time; from the next, compare with what is there now.
    c.links = 0;
    for (at = c.subject; at; at = at->parent()) {
        if (c.links == AncestorChain::kMaxLinks) {
            c.links = AncestorChain::kTooDeep;
            break;
        }
        c.link[c.links++] = LinkOf(*at);
    }
    return false;
}

bool WorldImpl::WatchUnchanged(const StaticWatch& w) {
    // The collider's own link is tested first, so the chain is not looked at when the collider
    // itself has moved.
    return LinkHolds(*w.transform, w.own) && (!w.chain || ChainUnchanged(*w.chain));
}

void WorldImpl::ReaddBody(BodyNode& node) {
    if (!node.inWorld) return;
    btRigidBody& body = *node.body;
    // Saved because adding a body to the world can change its activation state and give it world
    // gravity. Both are put back, so a sleeping body stays asleep while its pairs are filtered
    // again.
    const int state = body.getActivationState();
    world_->removeRigidBody(&body);
    world_->addRigidBody(&body, kAllFilter, kAllFilter);
    body.forceActivationState(node.kinematic ? DISABLE_DEACTIVATION : state);
    body.setGravity(node.rb->useGravity_ && !node.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void WorldImpl::ReaddObject(ColliderNode& node) {
    if (!node.objectInWorld) return;
    btCollisionObject& object = *node.object;
    world_->removeCollisionObject(&object);
    world_->addCollisionObject(&object, kAllFilter, kAllFilter);
    // The same states as in BuildObject, set again after the object has been added anew.
    object.forceActivationState(node.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void WorldImpl::SortBodies() {
    // Depth is counted afresh, as objects may have been reparented since the bodies were built.
    // Parents come before children, so WriteBack moves a parent first and a child body's own world
    // pose is written over whatever that dragged along; ids settle equal depths.
    for (BodyNode* b : ordered_) b->depth = Depth(b->rb->gameObject());
    std::sort(ordered_.begin(), ordered_.end(), [](const BodyNode* a, const BodyNode* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    orderDirty_ = false;
}

void WorldImpl::Flush() {
    if (Layers().version != layerVersion_) {
        // Pairs are filtered when they first meet: re-adding every object filters them again.
        layerVersion_ = Layers().version;
        for (auto& b : bodies_) ReaddBody(*b);
        for (auto& c : colliders_) ReaddObject(*c);
    }
    if (structureDirty_) {
        // Cleared before building, so a change marked during the build is kept for the next Flush.
        structureDirty_ = false;
        for (auto& b : bodies_)
            if (b->dirty) BuildBody(*b);
        for (auto& c : colliders_)
            if (c->pending) BuildObject(*c);
    }
    if (orderDirty_) SortBodies();
}

// --- Stepping --------------------------------------------------------------------------------------------

void WorldImpl::CheckStructure() {
    for (BodyNode* b : ordered_) {
        // A dirty body is about to be rebuilt from current values, so comparing it would be wasted
        // work.
        if (!b->inWorld || b->dirty) continue;
        GameObject& object = *b->rb->gameObject();
        if (object.layer() != b->layer) {
            b->layer = object.layer();
            ReaddBody(*b);
        }
        // A new scale on the body's object reaches the colliders on and below it, so their shapes
        // and relative poses have to be made again.
        if (object.transform().localScale() != b->cachedScale) BodyStructureChanged(*b);
        // Colliders on child objects: reparented away, or moved within the body.
        auto check = [&](ColliderNode* c) {
            const GameObject* own = c->collider->gameObject();
            // A collider on the body's own object moves with the body and has no separate pose to
            // compare.
            if (own == &object) return;
            if (!IsBelow(own, &object)) {
                // Collected and attached after the loops, because Attach changes the collider
                // lists being walked.
                scratch_.push_back(c);
                return;
            }
            const Transform& ct = own->transform();
            if (ct.localPosition() != c->cachedPosition || ct.localRotation() != c->cachedRotation ||
                ct.localScale() != c->cachedScale)
                BodyStructureChanged(*b);
        };
        for (ColliderNode* c : b->colliders) check(c);
        for (ColliderNode* c : b->triggers) {
            check(c);
            const int layer = c->collider->gameObject()->layer();
            if (layer != c->layer) {
                c->layer = layer;
                ReaddObject(*c);
            }
        }
    }
    for (ColliderNode* c : scratch_) Attach(*c, FindOwner(c->collider->gameObject()));
    scratch_.clear();

    // A new pass number makes the answers stored in the ancestor chains out of date.
    ++checks_;
    for (StaticWatch& w : statics_) {
        const Transform& ct = *w.transform;
        if (ct.gameObject()->layer() != w.layer) {
            w.layer = w.node->layer = ct.gameObject()->layer();
            ReaddObject(*w.node);
        }
        if (WatchUnchanged(w)) continue;
        ColliderNode& c = *w.node;
        // A changed scale needs a new shape, so the collider waits for the Flush that follows. A
        // change of position or rotation alone keeps the shape and updates just the pose and its
        // bounds.
        if (ct.lossyScale() != c.cachedScale) {
            c.pending = true;
            MarkStructureDirty();
            continue;
        }
        const Vector3 p = ct.position();
        const Quaternion q = ct.rotation();
        if (p != c.cachedPosition || q != c.cachedRotation) {
            c.object->setWorldTransform(ToBt(p + q * c.shape->offset, q));
            world_->updateSingleAabb(c.object.get());
            c.cachedPosition = p;
            c.cachedRotation = q;
        }
        // Records the new links, so the collider takes the quick path again once it stops moving.
        NoteWatch(w);
    }
}

void WorldImpl::PushPoses() {
    for (BodyNode* b : ordered_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        const Transform& t = *b->rb->transform();
        if (b->kinematic) {
            // Bullet derives the kinematic velocity from the previous pose to this one.
            const Vector3 p = b->movePosition ? b->targetPosition : t.position();
            const Quaternion q = b->moveRotation ? b->targetRotation : t.rotation();
            body.setWorldTransform(ToBt(p, q) * b->principal);
        } else {
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            // Compared with the pose WriteBack last stored, so a body that nobody touched is left
            // alone; writing its pose regardless would wake it every step.
            bool moved = p != b->cachedPosition || q != b->cachedRotation;
            // A requested target wins over the transform and counts as a move even if it equals
            // the current pose.
            if (b->movePosition) {
                p = b->targetPosition;
                moved = true;
            }
            if (b->moveRotation) {
                q = b->targetRotation;
                moved = true;
            }
            if (moved) {
                const btTransform pose = ToBt(p, q) * b->principal;
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.updateInertiaTensor();
                body.activate(true);
                world_->updateSingleAabb(&body);
                b->cachedPosition = t.position();
                b->cachedRotation = t.rotation();
            }
            // Noted before the step, so a body that falls asleep during it still has its last
            // movement written back.
            b->wasActive = body.isActive();
        }
        // Saved for use after the step: the velocity goes into the contacts' relative velocity,
        // the origin is where SweepCompound starts.
        b->preStepVelocity = FromBt(body.getLinearVelocity());
        b->preStepOrigin = body.getWorldTransform().getOrigin();
        // Set after the body's pose, so triggers are tested where the body stands at the start of
        // the step.
        for (ColliderNode* trigger : b->triggers)
            if (trigger->objectInWorld)
                trigger->object->setWorldTransform(body.getWorldTransform() * trigger->local);
    }
}

void WorldImpl::SweepCompound(BodyNode& node) {
    btRigidBody& body = *node.body;
    const btScalar threshold = body.getCcdMotionThreshold();
    // The threshold is zero with discrete detection, and a body that uses its single shape
    // directly is already swept by Bullet.
    if (threshold <= 0 || body.getCollisionShape() != node.compound.get()) return;
    // Bullet sweeps convex bodies only; for a compound, the same test on its centre after the fact: a ball
    // swept from the old centre to the new one, and the body put back where the ball first touches.
    btTransform pose = body.getWorldTransform();
    const btVector3 from = node.preStepOrigin;
    const btVector3 to = pose.getOrigin();
    const btVector3 motion = to - from;
    // Squares are compared to save a root: with a threshold of 0.5, a move of 0.4 gives 0.16
    // against 0.25 and is not swept.
    if (motion.length2() <= threshold * threshold) return;
    SweepGuard callback(body, *filter_, motion);
    btSphereShape ball(body.getCcdSweptSphereRadius());
    world_->convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), callback, 0.f);
    if (!callback.hasHit()) return;
    // The fraction runs along the path of the centre: from x = 0 to x = 10 with a hit at 0.3, the
    // body is put at x = 3. Its new rotation and its velocity are kept.
    pose.setOrigin(from.lerp(to, callback.m_closestHitFraction));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
}

void WorldImpl::WriteBack() {
    for (BodyNode* b : ordered_) {
        if (!b->inWorld) continue;
        Transform& t = *b->rb->transform();
        if (b->kinematic) {
            // For a kinematic body the transform leads, so the only thing written is a requested
            // target, now that the step has used it.
            if (b->movePosition) t.SetPosition(b->targetPosition);
            if (b->moveRotation) t.SetRotation(b->targetRotation);
            b->movePosition = b->moveRotation = false;
            continue;
        }
        b->movePosition = b->moveRotation = false;
        btRigidBody& body = *b->body;
        if (!b->wasActive && !body.isActive()) continue;  // asleep: nothing moved
        // Must precede reading the pose, since it may pull the body back.
        SweepCompound(*b);
        // Bullet's pose is that of the principal frame; the inverse leads back to the object's own
        // frame, undoing the product in PushPoses.
        const btTransform pose = body.getWorldTransform() * b->principalInverse;
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()).Normalized());
        // Read back from the transform instead of reusing the pose: passing through a parent's
        // frame may round the values, and the next PushPoses would then see a move that nobody
        // made.
        b->cachedPosition = t.position();
        b->cachedRotation = t.rotation();
    }
}

void WorldImpl::Step(float seconds) {
    if (stepping_ || seconds <= 0.f) return;  // a listener cannot step the world from inside a step
    stepping_ = true;
    if (seconds != step_) {
        step_ = seconds;
        for (auto& b : bodies_) ApplyBodySettings(*b);
    }
    // The first Flush builds what was marked since the last step, so CheckStructure compares
    // finished nodes; the second builds what that check has marked.
    Flush();
    CheckStructure();
    Flush();
    PushPoses();
    // With zero substeps allowed, Bullet takes the given time as one single step instead of saving
    // it up for fixed ones.
    world_->stepSimulation(seconds, 0, seconds);
    // Comes before the contacts are delivered, so listeners see transforms that match the finished
    // step.
    WriteBack();
    contacts_.Collect(*dispatcher_);
    contacts_.Deliver();
    stepping_ = false;
}

// Brings bodies and static colliders to the poses game code has set, without stepping. Kinematic
// bodies are left to PushPoses, because Bullet works out their velocity from the change between
// two steps.
void WorldImpl::SyncTransforms() {
    Flush();
    CheckStructure();
    Flush();
    for (BodyNode* b : ordered_) {
        if (!b->inWorld || b->kinematic) continue;
        const Transform& t = *b->rb->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (p == b->cachedPosition && q == b->cachedRotation) continue;
        const btTransform pose = ToBt(p, q) * b->principal;
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
        b->body->updateInertiaTensor();
        b->body->activate(true);
        world_->updateSingleAabb(b->body.get());
        // Stored so that the next PushPoses does not take the same move for a new one.
        b->cachedPosition = p;
        b->cachedRotation = q;
    }
}

void WorldImpl::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones must learn it too, and wake to feel it.
    for (auto& b : bodies_) {
        // Bodies without gravity keep their zero, and kinematic ones are not moved by forces.
        if (b->kinematic || !b->rb->useGravity_) continue;
        b->body->setGravity(ToBt(gravity));
        if (b->inWorld) b->body->activate(true);
    }
}

// --- Queries ---------------------------------------------------------------------------------------------

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
    const float length = direction.Magnitude();
    // A direction of almost no length has no heading to normalise. Written with a negation, the
    // distance test also turns away NaN.
    if (length < 1e-6f || !(maxDistance > 0.f)) return false;
    Flush();
    const Vector3 dir = direction / length;
    // An infinite distance becomes 10000, which also keeps the end point finite.
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    ClosestRay callback({layerMask, triggers == QueryTriggerInteraction::Collide});
    world_->rayTest(from, to, callback);
    if (!callback.node) return false;
    // The fraction is a share of the shortened distance: 0.25 of 20 gives a hit at 5.
    const float at = callback.m_closestHitFraction * distance;
    FillHit(hit, callback.node, at, origin + dir * at, callback.normal);
    return true;
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
    // A sphere without size is a ray, and the convex sweep is not needed for it.
    if (radius <= 0.f) return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
    const float length = direction.Magnitude();
    if (length < 1e-6f || !(maxDistance > 0.f)) return false;
    Flush();
    const Vector3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    ClosestSweep callback({layerMask, triggers == QueryTriggerInteraction::Collide});
    world_->convexSweepTest(&sphere, from, to, callback, 0.f);
    if (!callback.node) return false;
    // The distance is how far the sphere's centre travels before touching, while the point lies on
    // the surface hit, so the two do not match along the direction as they do for a ray.
    FillHit(hit, callback.node, callback.m_closestHitFraction * distance, FromBt(callback.point),
            callback.normal);
    return true;
}

}  // namespace Engine::detail
