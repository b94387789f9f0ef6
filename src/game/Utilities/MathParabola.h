#pragma once

#include <algorithm>

#include "engine/math/Vector3.h"

namespace Vorplex {

class MathParabola {
public:
    // A point on an arc from start to end that peaks `height` above the straight line at t = 0.5.
    // The line is clamped to its ends; the arc term is not, so t past 1 keeps falling below the end.
    static Engine::Vector3 Parabola(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                    float t) {
        Engine::Vector3 mid = Engine::Vector3::Lerp(start, end, std::clamp(t, 0.f, 1.f));
        return {mid.x, mid.y + 4.f * height * t * (1.f - t), mid.z};
    }
};

}  // namespace Vorplex
