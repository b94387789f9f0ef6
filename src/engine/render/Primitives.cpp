#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/math/Matrix4x4.h"

namespace Engine::Meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles. Triangles are wound from the vertex normals, so every generator only
// has to get its normals right; slivers of no area (at poles and apexes) are left out.
class Builder {
public:
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n.Normalized());
        mesh_->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_->positions;
        const auto& n = mesh_->normals;
        Vector3 ab = p[b] - p[a], ac = p[c] - p[a];
        Vector3 face = Vector3::Cross(ab, ac);
        // Degenerate when the sides are (nearly) parallel, whatever the size of the mesh.
        if (face.SqrMagnitude() <= 1e-10f * ab.SqrMagnitude() * ac.SqrMagnitude()) return;
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    // a-b-c-d around the quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Vertices laid out row by row, `columns + 1` a row: one quad per cell.
    void Grid(std::uint32_t first, int columns, int rows) {
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                std::uint32_t i =
                    first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                Quad(i, i + 1, i + stride + 1, i + stride);
            }
    }

    std::uint32_t Next() const { return static_cast<std::uint32_t>(mesh_->positions.size()); }

    std::shared_ptr<Mesh> Finish() {
        mesh_->RecalculateBounds();
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// The six faces of a box: outward normal and two axes across the face.
struct Face {
    Vector3 normal, u, v;
};
constexpr std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

float Along(const Vector3& v, const Vector3& axis) {
    return std::fabs(Vector3::Dot(v, axis));
}

// Ring `i` of `segments` around y, starting at +z and turning towards +x.
Vector3 Around(int i, int segments) {
    float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {std::sin(a), 0.f, std::cos(a)};
}

// A flat disc at height y facing `up` (+1) or down (-1).
void Cap(Builder& b, float radius, float y, float up, int segments) {
    std::uint32_t centre = b.Vertex({0.f, y, 0.f}, {0.f, up, 0.f}, {0.5f, 0.5f});
    std::uint32_t first = b.Next();
    for (int i = 0; i <= segments; ++i) {
        Vector3 d = Around(i, segments);
        b.Vertex(d * radius + Vector3{0.f, y, 0.f}, {0.f, up, 0.f}, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i) + 1);
}

// Rings of latitude from the top pole to the bottom one; the upper half is lifted by `stretch` and the
// lower half lowered by it, which makes a capsule out of a sphere.
void LatLong(Builder& b, float radius, float stretch, int longitude, int latitude) {
    std::uint32_t first = b.Next();
    const int half = latitude / 2;
    int rows = 0;
    for (int r = 0; r <= latitude; ++r) {
        // Both halves get a ring at the equator when stretched, so the cylinder part has its own quads.
        int copies = (stretch > 0.f && r == half) ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            float polar = kPi * static_cast<float>(r) / static_cast<float>(latitude);
            float lift = (r < half || (r == half && k == 0)) ? stretch : -stretch;
            if (stretch <= 0.f) lift = 0.f;
            float vCoord = 1.f - static_cast<float>(r) / static_cast<float>(latitude);
            for (int i = 0; i <= longitude; ++i) {
                Vector3 around = Around(i, longitude);
                // Exact poles, so the slivers there are recognised as such.
                float ring = (r == 0 || r == latitude) ? 0.f : std::sin(polar);
                float height = r == 0 ? 1.f : (r == latitude ? -1.f : std::cos(polar));
                Vector3 n{around.x * ring, height, around.z * ring};
                b.Vertex(n * radius + Vector3{0.f, lift, 0.f}, n,
                         {static_cast<float>(i) / static_cast<float>(longitude), vCoord});
            }
            ++rows;
        }
    }
    b.Grid(first, longitude, rows - 1);
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        Vector3 c = f.normal * Along(h, f.normal);
        Vector3 u = f.u * Along(h, f.u), v = f.v * Along(h, f.v);
        std::uint32_t a = b.Vertex(c - u - v, f.normal, {0.f, 0.f});
        b.Vertex(c + u - v, f.normal, {1.f, 0.f});
        b.Vertex(c + u + v, f.normal, {1.f, 1.f});
        b.Vertex(c - u + v, f.normal, {0.f, 1.f});
        b.Quad(a, a + 1, a + 2, a + 3);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    radius = std::min({radius, h.x, h.y, h.z});
    if (radius <= 1e-5f || segments < 1) return Box(size);
    const Vector3 inner = h - Vector3::One() * radius;

    // Each face is a grid whose lines sit where the rounding starts, so the flat middle stays two
    // triangles and each rounded strip gets `segments` rows; angles are spread evenly over the 45 degrees
    // of the edge that belong to this face.
    auto reach = [&](int k) {  // exact at the face's edge, so neighbouring faces meet without cracks
        return k == segments ? radius : radius * std::tan(0.25f * kPi * static_cast<float>(k) / segments);
    };
    auto coordinates = [&](float innerHalf, float* out) {
        int n = 0;
        for (int k = segments; k >= 1; --k) out[n++] = -innerHalf - reach(k);
        out[n++] = -innerHalf;
        out[n++] = innerHalf;
        for (int k = 1; k <= segments; ++k) out[n++] = innerHalf + reach(k);
        return n;
    };

    Builder b;
    std::vector<float> us(static_cast<std::size_t>(2 * segments + 2));
    std::vector<float> vs(us.size());
    for (const Face& f : kFaces) {
        const int nu = coordinates(Along(inner, f.u), us.data());
        const int nv = coordinates(Along(inner, f.v), vs.data());
        const float faceHalf = Along(inner, f.normal) + radius;
        std::uint32_t first = b.Next();
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                Vector3 q = f.normal * faceHalf + f.u * us[i] + f.v * vs[j];
                Vector3 core{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y),
                             std::clamp(q.z, -inner.z, inner.z)};
                Vector3 n = (q - core).Normalized();
                Vector3 p = core + n * radius;
                Vector2 uv{(Vector3::Dot(p, f.u) / Along(h, f.u) + 1.f) * 0.5f,
                           (Vector3::Dot(p, f.v) / Along(h, f.v) + 1.f) * 0.5f};
                b.Vertex(p, n, uv);
            }
        b.Grid(first, nu - 1, nv - 1);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    Builder b;
    LatLong(b, radius, 0.f, std::max(3, longitudeSegments), std::max(2, latitudeSegments));
    return b.Finish();
}

std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions) {
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    std::vector<Vector3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : points) p = p.Normalized();
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < std::clamp(subdivisions, 0, 6); ++s) {
        std::unordered_map<std::uint64_t, std::uint32_t> midpoints;
        auto mid = [&](std::uint32_t a, std::uint32_t c) {
            std::uint64_t key = (static_cast<std::uint64_t>(std::min(a, c)) << 32) | std::max(a, c);
            auto [it, fresh] = midpoints.try_emplace(key, static_cast<std::uint32_t>(points.size()));
            if (fresh) points.push_back(((points[a] + points[c]) * 0.5f).Normalized());
            return it->second;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            std::uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces.swap(next);
    }
    Builder b;
    for (const Vector3& n : points)
        b.Vertex(n * radius, n, {0.5f + std::atan2(n.x, n.z) / (2.f * kPi), 0.5f + std::asin(n.y) / kPi});
    for (const auto& f : faces) b.Triangle(f[0], f[1], f[2]);
    return b.Finish();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float h = height * 0.5f;
    std::uint32_t first = b.Next();
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? h : -h;
        for (int i = 0; i <= segments; ++i) {
            Vector3 d = Around(i, segments);
            b.Vertex(d * radius + Vector3{0.f, y, 0.f}, d,
                     {static_cast<float>(i) / static_cast<float>(segments), row == 0 ? 1.f : 0.f});
        }
    }
    b.Grid(first, segments, 1);
    Cap(b, radius, h, 1.f, segments);
    Cap(b, radius, -h, -1.f, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    // An even number of rings so the equator splits the two caps.
    int latitude = std::max(2, (segments / 2 + 1) & ~1);
    LatLong(b, radius, std::max(0.f, height * 0.5f - radius), segments, latitude);
    return b.Finish();
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float h = height * 0.5f;
    // The side's normal leans up by the slope; the apex gets one vertex per side facet so each facet
    // has a normal of its own direction there.
    const float slope = height > 0.f ? radius / height : 0.f;
    for (int i = 0; i < segments; ++i) {
        Vector3 d0 = Around(i, segments), d1 = Around(i + 1, segments);
        Vector3 mid = Around(2 * i + 1, 2 * segments);
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        std::uint32_t a =
            b.Vertex(d0 * radius + Vector3{0.f, -h, 0.f}, d0 + Vector3{0.f, slope, 0.f}, {u0, 0});
        std::uint32_t c =
            b.Vertex(d1 * radius + Vector3{0.f, -h, 0.f}, d1 + Vector3{0.f, slope, 0.f}, {u1, 0});
        std::uint32_t apex = b.Vertex({0.f, h, 0.f}, mid + Vector3{0.f, slope, 0.f}, {(u0 + u1) * 0.5f, 1.f});
        b.Triangle(a, c, apex);
    }
    Cap(b, radius, -h, -1.f, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Plane(const Vector2& size, int xSegments, int zSegments) {
    xSegments = std::max(1, xSegments);
    zSegments = std::max(1, zSegments);
    Builder b;
    for (int j = 0; j <= zSegments; ++j)
        for (int i = 0; i <= xSegments; ++i) {
            float u = static_cast<float>(i) / xSegments, v = static_cast<float>(j) / zSegments;
            b.Vertex({(u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y}, Vector3::Up(), {u, v});
        }
    b.Grid(0, xSegments, zSegments);
    return b.Finish();
}

std::shared_ptr<Mesh> Quad(const Vector2& size) {
    Builder b;
    const Vector3 n{0.f, 0.f, -1.f};
    float x = size.x * 0.5f, y = size.y * 0.5f;
    std::uint32_t a = b.Vertex({-x, -y, 0.f}, n, {0.f, 0.f});
    b.Vertex({x, -y, 0.f}, n, {1.f, 0.f});
    b.Vertex({x, y, 0.f}, n, {1.f, 1.f});
    b.Vertex({-x, y, 0.f}, n, {0.f, 1.f});
    b.Quad(a, a + 1, a + 2, a + 3);
    return b.Finish();
}

std::shared_ptr<Mesh> Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::RoundedBox:
            return RoundedBox();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::IcoSphere:
            return IcoSphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    return Box();
}

std::shared_ptr<Mesh> Combine(const std::vector<Piece>& pieces) {
    auto mesh = std::make_shared<Mesh>();
    // Sized once: a course's chunks hold thousands of vertices, and growing by doubling would keep up
    // to half of each array unused for as long as the course lives.
    std::size_t vertices = 0, indices = 0;
    for (const Piece& piece : pieces) {
        if (!piece.mesh) continue;
        vertices += piece.mesh->positions.size();
        indices += piece.mesh->indices.size();
    }
    mesh->positions.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->uvs.reserve(vertices);
    mesh->colors.reserve(vertices);
    mesh->indices.reserve(indices);
    for (const Piece& piece : pieces) {
        if (!piece.mesh) continue;
        const Mesh& m = *piece.mesh;
        const Matrix4x4 place = Matrix4x4::TRS(piece.position, piece.rotation, piece.scale);
        // Normals follow the inverse transpose; with uneven scale a plain rotation would tilt them.
        const Vector3 inverseScale{1.f / piece.scale.x, 1.f / piece.scale.y, 1.f / piece.scale.z};
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            mesh->positions.push_back(place.MultiplyPoint3x4(m.positions[i]));
            const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3{0.f, 1.f, 0.f};
            mesh->normals.push_back((piece.rotation * Vector3::Scale(n, inverseScale)).Normalized());
            mesh->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vector2{});
            const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
            mesh->colors.push_back(
                {c.r * piece.color.r, c.g * piece.color.g, c.b * piece.color.b, c.a * piece.color.a});
        }
        for (std::uint32_t index : m.indices) mesh->indices.push_back(base + index);
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Engine::Meshes
