#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/detail/ListenerCache.h"

namespace Engine::detail {

struct ColliderNode;

// Turns Bullet's contact manifolds into enter/stay/exit notifications. After each step it gathers the
// touching collider pairs, sorts them by the colliders' creation ids (a stable order), compares them with the
// previous step's pairs and calls the listeners. Everything a listener sees is copied out of Bullet first,
// so listeners may add or remove bodies and colliders while notifications are delivered. All buffers are
// kept between steps.
class ContactTracker {
public:
    // Room for a busy scene from the start, so the first steps with many contacts do not allocate.
    static constexpr std::size_t kReservedPairs = 256;
    ContactTracker();

    void Collect(btCollisionDispatcher& dispatcher);
    void Deliver();
    // A collider node is going away: its pairs end silently, pending notifications about it are dropped.
    void Forget(const ColliderNode* node);
    void Clear();

private:
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Entry {
        std::uint64_t key;
        int manifold;
        ColliderNode* a;  // the lower id
        ColliderNode* b;
        const btPersistentManifold* m;
        bool flip;  // a is the manifold's second body
    };
    struct Pair {
        std::uint64_t key;
        bool trigger;
        ColliderNode* a;
        ColliderNode* b;
        std::uint32_t contactBegin;
        std::uint32_t contactCount;
        Vector3 relativeVelocity;  // a's minus b's
        Vector3 impulse;           // on a
    };
    struct Event {
        Phase phase;
        Pair pair;
    };

    void DeliverSide(std::size_t event, bool sideA);
    bool Valid(std::size_t event) const { return events_[event].pair.a && events_[event].pair.b; }

    std::vector<Entry> entries_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<ContactPoint> contacts_;  // as a sees them
    std::vector<ContactPoint> flipped_;   // as b sees them, for the side being delivered
    std::vector<Event> events_;
    std::vector<ListenerCache::Entry> targets_;
    bool delivering_ = false;
};

}  // namespace Engine::detail
