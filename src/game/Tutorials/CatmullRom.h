#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/math/Vector2.h"

namespace Vorplex::CatmullRom {

// The point at share t (0..1) of a Catmull-Rom curve through every point of `path`, each span taking
// an equal share; the ends repeat their points so the curve starts and ends on them.
inline Engine::Vector2 At(const std::vector<Engine::Vector2>& path, float t) {
    if (path.empty()) return {};
    if (path.size() == 1) return path.front();
    const std::size_t spans = path.size() - 1;
    const float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(spans);
    const std::size_t i = std::min(static_cast<std::size_t>(x), spans - 1);
    const float u = x - static_cast<float>(i);
    const Engine::Vector2 p0 = path[i == 0 ? 0 : i - 1], p1 = path[i], p2 = path[i + 1],
                          p3 = path[std::min(i + 2, spans)];
    const float u2 = u * u, u3 = u2 * u;
    auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2.f * b + (-a + c) * u + (2.f * a - 5.f * b + 4.f * c - d) * u2 +
                       (-a + 3.f * b - 3.f * c + d) * u3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace Vorplex::CatmullRom
