/*
 * Fits a mesh's bounds to its vertex positions, with default bounds when there are none.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace Engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a vertex, not zero, keeps the origin from stretching the box.
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace Engine
