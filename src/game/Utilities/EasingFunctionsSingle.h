#pragma once

#include <cmath>

namespace Vorplex {

// Single-precision easing curves over t in 0..1, for callers that ease by hand rather than by tween.
class EasingFunctionsSingle {
public:
    static constexpr float kHalfPi = 1.5707964f;

    static float EaseInSine(float t) { return 1.f - std::cos(t * kHalfPi); }
    static float EaseOutSine(float t) { return std::sin(t * kHalfPi); }
};

}  // namespace Vorplex
