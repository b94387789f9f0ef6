#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

// The entry points game code uses; they act on the current TweenManager. Without one they make inert
// handles and find nothing.
class Tweens {
public:
    Tweens() = delete;

    // Tweens a value from whatever the getter reads when the tween starts to endValue over duration
    // seconds: float, Vector2, Vector3, Color, or any type with a Lerp (see TweenTraits).
    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& endValue,
                    float duration) {
        TweenManager* m = TweenManager::Current();
        return m ? m->To<T>(std::move(getter), std::move(setter), endValue, duration) : Tween();
    }

    template <std::derived_from<TweenDriver> D, typename... Args>
    static Tween Create(float duration, Args&&... args) {
        TweenManager* m = TweenManager::Current();
        return m ? m->Create<D>(duration, std::forward<Args>(args)...) : Tween();
    }

    // Calls back after seconds, of real time unless ignoreTimeScale is false.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);
    static Engine::Sequence Sequence();

    // Returns how many were killed.
    static int Kill(const TweenId& id, bool complete = false);
    static bool IsTweening(const TweenId& id);
    // Returns how many were completed.
    static int Complete(const TweenId& id);
};

}  // namespace Engine
