#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// The axis a capsule stands along, in its object's frame.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// A capsule: `height` is its whole length, caps included (never less than the diameter).
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, CapsuleAxis direction = CapsuleAxis::Y,
                    const Vector3& center = {})
        : center_(center), radius_(radius), height_(height), direction_(direction) {}

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction);

protected:
    std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool convexOnly) const override;

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.f;
    CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace Engine
