#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenValue.h"

namespace Engine {

// The part of a tween that knows its value type: it reads the start when the tween starts and writes the
// value for each eased progress. New kinds of tween (punches, paths) derive from it.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Called once, when the tween starts (after its delay).
    virtual void Capture(bool isFrom, bool isRelative) = 0;
    // eased is the eased progress of the current loop; loopOffset counts the loops already done when the
    // tween loops incrementally, otherwise it is 0.
    virtual void Apply(float eased, std::int64_t loopOffset) = 0;
};

// Holds one driver inside the pooled tween record, so the usual value tweens need no allocation of
// their own; a driver too big for the slot goes to the heap.
class DriverSlot {
public:
    static constexpr std::size_t kCapacity = 128;
    template <typename D>
    static constexpr bool kFitsInline = sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t);

    DriverSlot() = default;
    DriverSlot(const DriverSlot&) = delete;
    DriverSlot& operator=(const DriverSlot&) = delete;
    ~DriverSlot() { Reset(); }

    template <std::derived_from<TweenDriver> D, typename... Args>
    D& Emplace(Args&&... args) {
        Reset();
        D* d;
        if constexpr (kFitsInline<D>) {
            d = ::new (static_cast<void*>(buffer_)) D(std::forward<Args>(args)...);
            onHeap_ = false;
        } else {
            d = new D(std::forward<Args>(args)...);
            onHeap_ = true;
        }
        driver_ = d;
        return *d;
    }

    void Reset() {
        TweenDriver* d = std::exchange(driver_, nullptr);
        if (!d) return;
        if (onHeap_)
            delete d;
        else
            d->~TweenDriver();
    }

    TweenDriver* Get() const { return driver_; }
    explicit operator bool() const { return driver_ != nullptr; }

private:
    alignas(std::max_align_t) std::byte buffer_[kCapacity];
    TweenDriver* driver_ = nullptr;
    bool onHeap_ = false;
};

// Drives a value of type T through a getter and a setter.
template <Tweenable T>
class ValueDriver final : public TweenDriver {
public:
    using Traits = TweenTraits<T>;

    ValueDriver(std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          target_(endValue),
          start_(endValue),
          end_(endValue) {}

    void Capture(bool isFrom, bool isRelative) override {
        const T current = getter_ ? T(getter_()) : target_;
        T target = target_;
        if constexpr (TweenOffsettable<T>) {
            if (isRelative) target = Traits::Add(current, target_);
        }
        start_ = isFrom ? target : current;
        end_ = isFrom ? current : target;
    }

    void Apply(float eased, std::int64_t loopOffset) override {
        // The ends are set as they are, so a tween lands on its end value exactly.
        T value = eased == 1.f ? end_ : eased == 0.f ? start_ : T(Traits::Lerp(start_, end_, eased));
        if constexpr (TweenOffsettable<T>) {
            if (loopOffset != 0) {
                value = Traits::Add(value, Traits::Scale(Traits::Subtract(end_, start_), float(loopOffset)));
            }
        }
        if (setter_) setter_(value);
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T target_;
    T start_;
    T end_;
};

}  // namespace Engine
