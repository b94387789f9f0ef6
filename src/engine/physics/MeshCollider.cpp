/*
 * Turns a vertex and index list into a Bullet shape. SetMesh checks the data and swaps in a new
 * immutable mesh, and both setters end in ShapeChanged; MakeShape then builds from whatever mesh
 * and convex flag are current. It has three outcomes: a tiny ball when there is nothing to collide
 * with, a convex hull, or a triangle tree that keeps reading the shared mesh arrays.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderShape.h"

namespace Engine {
namespace {

// Bullet collides with the hull grown by this margin; its default (4 cm) is too much for small parts.
constexpr float kHullMargin = 0.01f;

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    const int count = static_cast<int>(vertices.size());
    // With 3 vertices, {0, 1, 2} passes but {0, 1, 3} fails, since the largest usable index is 2.
    // An empty list passes too and leaves a mesh of vertices only.
    const bool valid = indices.size() % 3 == 0 && std::all_of(indices.begin(), indices.end(),
                                                              [count](int i) { return i >= 0 && i < count; });
    if (!valid) {
        Log::Error("MeshCollider.SetMesh: indices must come in threes and name existing vertices");
        // The vertices are kept, so a convex collider can still form its hull after a bad index
        // list.
        indices.clear();
    }
    // A new object each time, because shapes already built and copies of this collider may still
    // hold the old mesh.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> MeshCollider::MakeShape(const Vector3& scale, bool convexOnly) const {
    auto out = std::make_unique<detail::ColliderShape>();
    const bool hasTriangles = mesh_ && !mesh_->indices.empty();
    // Vertices without triangles are enough for a hull but not for a triangle shape.
    if (!mesh_ || mesh_->vertices.empty() || (!hasTriangles && !(convex_ || convexOnly))) {
        // Nothing to collide with yet: a tiny ball, so the collider still has a place in its body.
        out->shape = std::make_unique<btSphereShape>(1e-3f);
        return out;
    }
    const auto& vertices = mesh_->vertices;
    // Starting from the first vertex keeps the origin out of the bounds; min and max also handle a
    // negative scale.
    Vector3 lo = Vector3::Scale(vertices.front(), scale);
    Vector3 hi = lo;
    for (const Vector3& v : vertices) {
        const Vector3 p = Vector3::Scale(v, scale);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Volume of the scaled bounding box, not of the mesh itself: a unit cube at scale (2, 1, 1)
    // gives 2, and a flat mesh gives 0.
    out->volume = (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
    if (convex_ || convexOnly) {
        // Bullet copies the hull's points, so this branch need not hold on to the mesh. The stride
        // lets it step over whole Vector3 values.
        auto hull = std::make_unique<btConvexHullShape>(
            &vertices.front().x, static_cast<int>(vertices.size()), static_cast<int>(sizeof(Vector3)));
        hull->setLocalScaling(detail::ToBt(scale));
        hull->setMargin(kHullMargin);
        out->shape = std::move(hull);
        return out;
    }
    // Bullet reads the arrays in place and never writes them.
    out->meshData = mesh_;
    out->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh_->indices.size() / 3), const_cast<int*>(mesh_->indices.data()),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
        const_cast<float*>(&vertices.front().x), static_cast<int>(sizeof(Vector3)));
    // The tree is built over the unscaled vertices; any other scale is applied by a wrapper around
    // it.
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(out->triangles.get(), true);
    if (scale == Vector3::One()) {
        out->shape = std::move(triangles);
    } else {
        out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(triangles.get(), detail::ToBt(scale));
        // The wrapper only points at the unscaled shape, so that shape has to be kept alive beside
        // it.
        out->unscaled = std::move(triangles);
    }
    return out;
}

}  // namespace Engine
