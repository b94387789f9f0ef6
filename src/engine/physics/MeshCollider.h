#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

// Triangles in the collider's object frame: three indices into `vertices` per triangle.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// A triangle mesh. Static (or kinematic) meshes collide triangle by triangle; a convex one collides as the
// convex hull of its vertices, which is also what a mesh becomes on a dynamic body.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)

    MeshCollider() = default;

    // Copies share the mesh: it is never changed in place, only replaced.
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool convexOnly) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace Engine
