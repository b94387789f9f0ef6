#pragma once

#include <memory>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveType {
    Box,
    RoundedBox,
    Sphere,
    IcoSphere,
    Cylinder,
    Capsule,
    Cone,
    Plane,
    Quad,
};

// Procedural meshes, centred on the origin, with smooth normals and uvs. Round shapes take the number of
// segments around; a rounded box takes the corner radius and the facets per rounded edge.
namespace Meshes {

std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::One());
std::shared_ptr<Mesh> RoundedBox(const Vector3& size = Vector3::One(), float radius = 0.1f, int segments = 4);
// Latitude and longitude rings.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// An icosahedron split `subdivisions` times: even triangles, no poles.
std::shared_ptr<Mesh> IcoSphere(float radius = 0.5f, int subdivisions = 2);
// Along y, with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
// Along y; `height` is the whole length, caps included (at least 2 * radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24);
// Base at -height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
// In the xz plane facing up, split into a grid.
std::shared_ptr<Mesh> Plane(const Vector2& size = {10.f, 10.f}, int xSegments = 10, int zSegments = 10);
// In the xy plane, its face turned to -z: towards a camera that looks along +z.
std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2::One());

// The default-sized mesh of a kind (unit box, radius 0.5 round shapes...).
std::shared_ptr<Mesh> Create(PrimitiveType type);

// One piece of a combined mesh: a mesh placed, turned, scaled and painted in the combined mesh's space.
struct Piece {
    std::shared_ptr<const Mesh> mesh;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();
    Color color = Color::White();
};
// The pieces baked into one mesh with vertex colours, so a model of many shapes draws (and can be
// tinted by one material) as a single renderer.
std::shared_ptr<Mesh> Combine(const std::vector<Piece>& pieces);

}  // namespace Meshes

}  // namespace Engine
