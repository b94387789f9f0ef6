/*
 * Turns a capsule's radius, whole height and axis into a Bullet capsule under the object's scale.
 * Each setter stores its value and then calls ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/ColliderShape.h"

namespace Engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::MakeShape(const Vector3& scale, bool) const {
    const float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // Indexes s, so the enum values must stay 0, 1, 2 in x, y, z order.
    const int axis = static_cast<int>(direction_);
    // The larger scale across the axis sets the radius. With radius 0.5, height 2, axis Y and
    // scale (1, 3, 2), r is 1 and the straight part 2 * 3 - 2 = 4.
    const float r = std::max(std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), 1e-4f);
    // Bullet's height is the straight part between the two cap centres.
    const float straight = std::max(std::abs(height_) * s[axis] - 2.f * r, 0.f);
    auto out = std::make_unique<detail::ColliderShape>();
    switch (direction_) {
        case CapsuleAxis::X:
            out->shape = std::make_unique<btCapsuleShapeX>(r, straight);
            break;
        case CapsuleAxis::Y:
            out->shape = std::make_unique<btCapsuleShape>(r, straight);
            break;
        case CapsuleAxis::Z:
            out->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            break;
    }
    out->offset = Vector3::Scale(center_, scale);
    // A cylinder plus the two caps, which make one sphere of 4/3 pi r^3.
    out->volume = 3.14159265f * r * r * straight + 4.18879f * r * r * r;
    return out;
}

}  // namespace Engine
