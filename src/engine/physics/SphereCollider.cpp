/*
 * Builds a Bullet sphere from a centre and radius for a given world scale, and calls ShapeChanged
 * after each edit.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/ColliderShape.h"

namespace Engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> SphereCollider::MakeShape(const Vector3& scale, bool) const {
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // The sign is dropped and the size kept above zero: radius -0.5 at scale (1, 2, 3) gives 1.5,
    // a zero scale gives 1e-4.
    const float r = std::max(std::abs(radius_) * s, 1e-4f);
    auto out = std::make_unique<detail::ColliderShape>();
    out->shape = std::make_unique<btSphereShape>(r);
    out->offset = Vector3::Scale(center_, scale);
    out->volume = 4.18879f * r * r * r;
    return out;
}

}  // namespace Engine
