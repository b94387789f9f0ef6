#pragma once

#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace Engine {

// One listener on one event, ended on Stop or destruction. The event may belong to a scene object (a
// service component, a widget): once that object is gone the listener is dropped without touching it.
// A copy (a component copied from a template) starts without a listener: tokens belong to one event.
template <typename... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) {
        Stop();
        return *this;
    }
    ~Subscription() { Stop(); }

    // Replaces any listener this holds. `owner` is the object the event lives on, or none when its
    // lifetime is not a scene object's.
    void Listen(Event<Args...>& event, const Object* owner, typename Event<Args...>::Handler handler) {
        Stop();
        event_ = &event;
        owner_ = Weak<const Object>(owner);
        hasOwner_ = owner != nullptr;
        token_ = event.Subscribe(std::move(handler));
    }

    void Stop() {
        if (token_ != 0 && (!hasOwner_ || owner_)) event_->Unsubscribe(token_);
        event_ = nullptr;
        owner_.Reset();
        hasOwner_ = false;
        token_ = 0;
    }

    bool IsListening() const { return token_ != 0 && (!hasOwner_ || owner_); }

private:
    Event<Args...>* event_ = nullptr;
    Weak<const Object> owner_;
    bool hasOwner_ = false;
    EventToken token_ = 0;
};

}  // namespace Engine
