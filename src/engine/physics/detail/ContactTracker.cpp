/*
 * Compares the collider pairs touching after this step with those of the step before and reports
 * the difference to listeners. Collect reads Bullet's manifolds into sorted pairs and merges them
 * with the previous list into events; Deliver then walks those events and calls both sides of
 * each. Collect has to finish before Deliver starts, because the events index into the contact
 * buffer it fills. Forget may run in the middle of a delivery and blanks the events of a collider
 * that goes away.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Nodes.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace Engine::detail {

ContactTracker::ContactTracker() {
    entries_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    previous_.reserve(kReservedPairs);
    contacts_.reserve(kReservedPairs * 4);
    flipped_.reserve(kReservedPairs * 4);
    events_.reserve(kReservedPairs * 2);
    targets_.reserve(kReservedPairs);
}

namespace {

// The first id fills the high half, so sorting by key sorts by a and then by b: ids 3 and 7 give 3
// * 2^32 + 7. Callers pass the lower id first, which gives a pair the same key whichever way round
// Bullet holds it.
std::uint64_t KeyOf(const ColliderNode* a, const ColliderNode* b) {
    return (static_cast<std::uint64_t>(a->id) << 32) | b->id;
}

// The velocity from before the step, since the solver has already changed the current one by the
// time contacts are read. A collider without a body counts as standing still.
Vector3 PreStepVelocity(const ColliderNode* node) {
    return node->owner ? node->owner->preStepVelocity : Vector3{};
}

}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    entries_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounds overlap, even with no contact points; counting
        // those would report touches that do not happen.
        if (m->getNumContacts() == 0) continue;
        // A manifold holds one pair of leaf shapes; its points carry the compound child indices.
        const btManifoldPoint& p = m->getContactPoint(0);
        ColliderNode* c0 = WorldImpl::ResolveCollider(m->getBody0(), p.m_index0);
        ColliderNode* c1 = WorldImpl::ResolveCollider(m->getBody1(), p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool flip = c0->id > c1->id;
        ColliderNode* a = flip ? c1 : c0;
        ColliderNode* b = flip ? c0 : c1;
        entries_.push_back({KeyOf(a, b), i, a, b, m, flip});
    }
    // The manifold index breaks ties, so the manifolds of one pair keep their order and the
    // contact list comes out the same way each time.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });

    current_.clear();
    contacts_.clear();
    for (std::size_t i = 0; i < entries_.size();) {
        const Entry& first = entries_[i];
        Pair pair{first.key,
                  first.a->trigger || first.b->trigger,
                  first.a,
                  first.b,
                  static_cast<std::uint32_t>(contacts_.size()),
                  0,
                  PreStepVelocity(first.a) - PreStepVelocity(first.b),
                  {}};
        // One pair can own several manifolds, so their points are appended as one run and their
        // impulses summed. Keys are sorted, so equal ones lie next to each other.
        for (; i < entries_.size() && entries_[i].key == first.key; ++i) {
            const Entry& e = entries_[i];
            for (int j = 0; j < e.m->getNumContacts(); ++j) {
                const btManifoldPoint& p = e.m->getContactPoint(j);
                // Bullet's normal points from the second body to the first.
                const btVector3 normal = e.flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
                contacts_.push_back({FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                     FromBt(normal), p.getDistance()});
                pair.impulse += FromBt(normal * p.getAppliedImpulse());
            }
        }
        pair.contactCount = static_cast<std::uint32_t>(contacts_.size()) - pair.contactBegin;
        current_.push_back(pair);
    }

    // Both lists are sorted: one merge gives the exits, enters and stays in a stable order.
    events_.clear();
    // The trigger flag is part of the order, so a pair whose collider turned into a trigger since
    // the last step counts as two pairs: an Exit of the old kind and an Enter of the new one.
    auto before = [](const Pair& x, const Pair& y) {
        return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // With previous keys 1, 3 and current keys 1, 4 the merge gives Stay 1, Exit 3, Enter 4.
        if (j == current_.size() || (i < previous_.size() && before(previous_[i], current_[j]))) {
            Pair gone = previous_[i++];
            // The contact range belongs to the previous step's buffer, which has been overwritten,
            // so an Exit carries no contacts.
            gone.contactCount = 0;
            gone.relativeVelocity = {};
            gone.impulse = {};
            events_.push_back({Phase::Exit, gone});
        } else if (i == previous_.size() || before(current_[j], previous_[i])) {
            events_.push_back({Phase::Enter, current_[j++]});
        } else {
            ++i;
            events_.push_back({Phase::Stay, current_[j++]});
        }
    }
    // This step's pairs become the base for the next comparison, and swapping keeps the capacity
    // of both lists.
    previous_.swap(current_);
}

void ContactTracker::Deliver() {
    delivering_ = true;
    for (std::size_t e = 0; e < events_.size(); ++e) {
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
    delivering_ = false;
    events_.clear();
    targets_.clear();
}

void ContactTracker::DeliverSide(std::size_t event, bool sideA) {
    if (!Valid(event)) return;
    // The reference holds while listeners run, because Forget blanks events in place instead of
    // erasing them.
    const Event& ev = events_[event];
    ColliderNode* self = sideA ? ev.pair.a : ev.pair.b;
    GameObject* own = self->collider->gameObject();
    GameObject* bodyObject = self->owner ? self->owner->rb->gameObject() : nullptr;
    // A copy of the listeners, so a listener that changes or destroys objects cannot pull the list away.
    targets_.clear();
    const auto& mine = self->listeners.Get(*own);
    targets_.insert(targets_.end(), mine.begin(), mine.end());
    // Listeners on the body's object hear about its child colliders too; when the collider sits on
    // that same object they are already in the list and must not be called twice.
    if (bodyObject && bodyObject != own) {
        const auto& body = self->owner->listeners.Get(*bodyObject);
        targets_.insert(targets_.end(), body.begin(), body.end());
    }
    if (targets_.empty()) return;

    Collision collision;
    if (!ev.pair.trigger) {
        ColliderNode* other = sideA ? ev.pair.b : ev.pair.a;
        collision.collider = other->collider;
        collision.rigidbody = other->owner ? other->owner->rb : nullptr;
        collision.thisCollider = self->collider;
        const ContactPoint* begin = contacts_.data() + ev.pair.contactBegin;
        if (sideA) {
            collision.contacts = {begin, ev.pair.contactCount};
        } else {
            // Side b gets the same points with normals, relative velocity and impulse turned
            // round, so each listener reads them from its own point of view.
            flipped_.assign(begin, begin + ev.pair.contactCount);
            for (ContactPoint& p : flipped_) p.normal = -p.normal;
            collision.contacts = {flipped_.data(), flipped_.size()};
        }
        collision.relativeVelocity = sideA ? ev.pair.relativeVelocity : -ev.pair.relativeVelocity;
        collision.impulse = sideA ? ev.pair.impulse : -ev.pair.impulse;
    }

    for (const ListenerCache::Entry& target : targets_) {
        // An earlier listener may have removed either collider.
        if (!Valid(event)) return;
        Component* component = target.component.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        CollisionListener& listener = *target.listener;
        if (ev.pair.trigger) {
            Collider& other = *(sideA ? ev.pair.b : ev.pair.a)->collider;
            switch (ev.phase) {
                case Phase::Enter:
                    listener.OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    listener.OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    listener.OnTriggerExit(other);
                    break;
            }
        } else {
            switch (ev.phase) {
                case Phase::Enter:
                    listener.OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    listener.OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    listener.OnCollisionExit(collision);
                    break;
            }
        }
    }
}

// Erasing the pair from previous_ means the next Collect finds nothing to end, so no Exit is sent.
// Pending events lose both ends, which makes Valid fail, while the indices Deliver is counting
// through stay as they were.
void ContactTracker::Forget(const ColliderNode* node) {
    std::erase_if(previous_, [node](const Pair& p) { return p.a == node || p.b == node; });
    if (!delivering_) return;
    for (Event& e : events_) {
        if (e.pair.a == node || e.pair.b == node) {
            e.pair.a = nullptr;
            e.pair.b = nullptr;
        }
    }
}

void ContactTracker::Clear() {
    entries_.clear();
    current_.clear();
    previous_.clear();
    contacts_.clear();
    flipped_.clear();
    events_.clear();
    targets_.clear();
}

}  // namespace Engine::detail
