#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Nodes.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Engine::detail {

// Bullet world settings shared with the benchmark's plain-Bullet yardstick, so both step the same world.
struct WorldSettings {
    static constexpr float kSleepLinear = 0.1f;   // m/s
    static constexpr float kSleepAngular = 0.1f;  // rad/s
    static void Apply(btDiscreteDynamicsWorld& world);
    // Bullet's damping is a fraction lost per second; drag removes drag*dt of the velocity per step.
    static float Damping(float drag, float step);
};

// A transform's parent and local pose, as noted at some moment.
struct PoseLink {
    const Transform* parent;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale;
};

// Everything behind PhysicsWorld: the Bullet world, the records of enabled colliders and bodies, and the
// step with its transform sync and notifications.
class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // Registration, from the components' enable and disable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(ColliderNode& node);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyStructureChanged(BodyNode& node);  // colliders, mass, kinematic, centre of mass
    void ApplyBodySettings(BodyNode& node);     // damping, gravity, constraints, detection mode
    // Joins what is already enabled in the open scenes.
    void RegisterExisting();

    // Builds a body whose mass properties are out of date.
    void EnsureBuilt(BodyNode& node);
    void Step(float seconds);
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit* hit, QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    std::uint32_t layerMask, RaycastHit* hit, QueryTriggerInteraction triggers);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    float step() const { return step_; }

    // The collider a Bullet object (and, for a body, a compound child index) stands for.
    static ColliderNode* ResolveCollider(const btCollisionObject* object, int childIndex);

private:
    BodyNode* FindOwner(const GameObject* start) const;
    void Claim(GameObject& object, BodyNode& body, bool root);
    void Attach(ColliderNode& node, BodyNode* owner);
    void Detach(ColliderNode& node);
    void EnsureShape(ColliderNode& node, bool convexOnly);
    void BuildBody(BodyNode& node);
    void BuildObject(ColliderNode& node);
    void ReaddBody(BodyNode& node);
    void ReaddObject(ColliderNode& node);
    void Flush();
    void CheckStructure();
    void PushPoses();
    void WriteBack();
    void SweepCompound(BodyNode& node);
    void SortBodies();
    void MarkStructureDirty() { structureDirty_ = true; }
    void Watch(ColliderNode& node);
    void Unwatch(ColliderNode& node);

    // Declared so the world goes before what it uses.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderNode>> colliders_;
    std::vector<std::unique_ptr<BodyNode>> bodies_;
    std::vector<BodyNode*> ordered_;  // bodies, parents before children
    // The static colliders in the world, with what a step compares to notice that one has moved: its
    // transform's parent and local pose, and its ancestors', as they were when its world pose was last
    // worked out. While all are as noted, so is the pose. Colliders under one parent share the notes of
    // its chain of ancestors, checked once a step for all of them. The watches lie side by side, apart
    // from the nodes, so that the walk over many static colliders every step stays in cache.
    struct AncestorChain {
        static constexpr int kMaxLinks = 6;
        static constexpr int kTooDeep = -1;  // never noted: the colliders under it are worked out every step
        const Transform* subject = nullptr;  // the colliders' parent
        int links = 0;
        PoseLink link[kMaxLinks];
        int users = 0;              // none: free for another parent
        std::uint64_t checked = 0;  // the check it was last compared in
        bool unchanged = false;     // what that found
    };
    struct StaticWatch {
        ColliderNode* node;
        const Transform* transform;
        int layer;
        PoseLink own;
        AncestorChain* chain;  // none when the collider's object is a root
    };
    void NoteWatch(StaticWatch& watch);
    bool WatchUnchanged(const StaticWatch& watch);
    AncestorChain* AcquireChain(const Transform* subject);
    bool ChainUnchanged(AncestorChain& chain);
    std::vector<StaticWatch> statics_;
    std::vector<std::unique_ptr<AncestorChain>> chains_;
    std::uint64_t checks_ = 0;  // CheckStructure's passes
    std::vector<ColliderNode*> scratch_;
    std::vector<btScalar> masses_;
    ContactTracker contacts_;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    float step_ = 0.02f;
    std::uint32_t nextId_ = 1;
    std::uint64_t layerVersion_ = 0;
    bool structureDirty_ = false;
    bool orderDirty_ = false;
    bool stepping_ = false;
};

}  // namespace Engine::detail
