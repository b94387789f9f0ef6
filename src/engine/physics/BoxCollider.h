/*
 * Holds a box's centre and full size before scaling, from which MakeShape builds the collision
 * shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// An axis-aligned box in its object's frame.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)

    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = {}) : center_(center), size_(size) {}

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    // The implementation ignores convexOnly, since a box is convex already.
    std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool convexOnly) const override;

private:
    Vector3 center_{};
    // Full edge lengths, not half extents; MakeShape does the halving.
    Vector3 size_{1.f, 1.f, 1.f};
};

}  // namespace Engine
