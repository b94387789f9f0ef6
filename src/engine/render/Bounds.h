/*
 * Keeps a box as centre and half sizes, and works out its corners whenever a test or a change
 * needs them.
 */
#pragma once

#include <algorithm>

#include "engine/math/Vector3.h"

namespace Engine {

// An axis-aligned box: a centre and half sizes.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    // Expects lo <= hi on each axis; otherwise the extents turn negative and Contains fails.
    static constexpr Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.f; }

    // Points on the faces count as inside.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    // Grows the box, never shrinks it: on an axis spanning 0 to 2, p = 5 gives centre 2.5 and
    // extent 2.5.
    void Encapsulate(const Vector3& p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};

}  // namespace Engine
