/*
 * Declares a sphere collider that stores its centre and radius unscaled and applies the world
 * scale only while making a shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)

    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = {}) : center_(center), radius_(radius) {}

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    // convexOnly makes no difference to the result, since a sphere is convex anyway.
    std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool convexOnly) const override;

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace Engine
