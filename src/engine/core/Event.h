#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// Token returned by Event::Subscribe; 0 is never issued.
using EventToken = std::uint64_t;

// Multicast event. Handlers run synchronously in subscription order. A handler may subscribe or
// unsubscribe (itself or others) while the event is being raised: handlers added during a raise are not
// called by that raise, handlers removed during a raise are not called after their removal.
// Copying an event gives an event without subscribers: listeners belong to an instance, not to its data.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(Handler handler) {
        EventToken token = ++lastToken_;
        // While raising, new handlers wait aside so the vector being walked never reallocates under a
        // running handler; they join after the outermost raise.
        (raising_ > 0 ? pending_ : entries_).push_back({token, std::move(handler), true});
        return token;
    }

    // Returns whether a live subscription with this token was found.
    bool Unsubscribe(EventToken token) {
        if (token == 0) return false;
        for (auto* list : {&entries_, &pending_}) {
            for (auto& e : *list) {
                if (e.token == token && e.alive) {
                    e.alive = false;
                    if (raising_ == 0)
                        Compact();
                    else
                        dirty_ = true;
                    return true;
                }
            }
        }
        return false;
    }

    bool HasSubscribers() const { return SubscriberCount() > 0; }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.alive ? 1 : 0;
        for (const auto& e : pending_) n += e.alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& e : entries_) e.alive = false;
        for (auto& e : pending_) e.alive = false;
        if (raising_ == 0)
            Compact();
        else
            dirty_ = true;
    }

    // Raises the event; does nothing when nobody listens. A handler that throws ends this raise (the
    // handlers after it are not called) and the exception goes on to the caller; the event itself is
    // left as after any raise, so later raises and subscriptions work as usual.
    template <typename... CallArgs>
    void Raise(CallArgs&&... args) {
        if (entries_.empty()) return;
        RaiseScope scope(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A removed handler stays in place (not destroyed) until the raise ends, so a handler that
            // unsubscribes itself keeps running safely.
            if (entries_[i].alive) entries_[i].handler(args...);
        }
    }

    template <typename... CallArgs>
    void operator()(CallArgs&&... args) {
        Raise(std::forward<CallArgs>(args)...);
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool alive;
    };

    // Ends a raise however it ends, a throwing handler included.
    class RaiseScope {
    public:
        explicit RaiseScope(Event& event) : event_(event) { ++event_.raising_; }
        ~RaiseScope() {
            if (--event_.raising_ != 0) return;
            if (!event_.pending_.empty()) {
                for (auto& e : event_.pending_) event_.entries_.push_back(std::move(e));
                event_.pending_.clear();
            }
            if (event_.dirty_) event_.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Event& event_;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        std::erase_if(pending_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
