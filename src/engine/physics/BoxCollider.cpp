/*
 * Turns a box's centre, full size and object scale into a Bullet box; the setters report each
 * change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderShape.h"

namespace Engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> BoxCollider::MakeShape(const Vector3& scale, bool) const {
    // Bullet takes half extents. A size of 2 at scale -3 gives 3, and the 1e-4 floor keeps a flat
    // box from having zero thickness.
    auto half = [](float size, float s) { return std::max(std::abs(size * s) * 0.5f, 1e-4f); };
    const Vector3 h{half(size_.x, scale.x), half(size_.y, scale.y), half(size_.z, scale.z)};
    auto out = std::make_unique<detail::ColliderShape>();
    out->shape = std::make_unique<btBoxShape>(detail::ToBt(h));
    out->offset = Vector3::Scale(center_, scale);
    out->volume = 8.f * h.x * h.y * h.z;
    return out;
}

}  // namespace Engine
