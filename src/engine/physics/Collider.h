#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/detail/WorldLink.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;
namespace detail {
struct ColliderNode;
struct ColliderShape;
class WorldImpl;
}  // namespace detail

// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its own object or above it
// (all of a body's colliders form one compound shape); with none above it, it is static. A trigger only
// reports overlaps and never pushes anything.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material) { material_ = material; }
    // The body this collider moves with; none when it is static or not in a physics world.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call it when a setting that shapes the collider changes.
    void ShapeChanged();

    // The Bullet shape at a world scale. `convexOnly`: the shape rides a dynamic body, which Bullet only
    // moves with convex shapes.
    virtual std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool convexOnly) const = 0;

private:
    friend class detail::WorldImpl;

    bool isTrigger_ = false;
    PhysicMaterial material_;
    detail::WorldLink<detail::ColliderNode> node_;
};

}  // namespace Engine
