#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace Engine {

// Triangle mesh data on the CPU. Renderers share meshes through shared_ptr; the OpenGL renderer uploads
// a mesh the first time it draws it and keeps the upload until the mesh is gone or marked changed.
// Triangles wind clockwise seen from their front (cross(b - a, c - a) points out of the surface).
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;  // optional; none means white
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    // Bumped by MarkChanged so the GPU copy is refreshed.
    std::uint32_t revision = 0;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    void RecalculateBounds();
    // After editing the arrays of a mesh that may already be on the GPU.
    void MarkChanged() { ++revision; }
};

}  // namespace Engine
