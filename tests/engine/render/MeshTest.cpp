/*
 * Runs a table of primitive meshes through shared checks on attributes, bounds and winding, and
 * the closed ones through a search for cracks. Each case holds a factory, not a mesh, so a test
 * builds its own copy and can't disturb another's. The crack search first gives vertices at one
 * place a common id, then matches edges by those ids. Separate tests cover what the table can't
 * express: the curve of a rounded box, sphere normals, bounds after an edit, and combining several
 * pieces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"

using namespace Engine;

namespace {

// One shape and what is expected of it. The name also ends up in the GoogleTest name, so it has to
// be unique and hold only letters, digits and underscores.
struct MeshCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;         // expected bounds
    // A fraction of each side, not a length. Below 1e-3 the mesh must also be centred on the
    // origin.
    float sizeTolerance;  // faceted round shapes fall a little short of their radius
    bool closed;          // every edge shared by two triangles
    Vector3 flatNormal;   // for open flat meshes; zero for closed convex ones (normals point outward)
};

// SphereCoarse has three segments round a radius of 2, so its equator is a triangle: 2 * 2 * sin
// 60 = 3.46 across in x, and 2 + 1 = 3 in z.
const MeshCase kCases[] = {
    {"Box",
     [] {
         return Meshes::Box({2.f, 1.f, 0.5f});
     },
     {2.f, 1.f, 0.5f},
     1e-5f,
     true,
     {}},
    {"RoundedBox",
     [] {
         return Meshes::RoundedBox({2.f, 1.f, 0.5f}, 0.1f, 3);
     },
     {2.f, 1.f, 0.5f},
     1e-5f,
     true,
     {}},
    {"RoundedBoxRadiusClamped",
     [] {
         // The radius of 5 is far above half the side, so it has to be limited for the box to keep
         // its size of 1.
         return Meshes::RoundedBox({1.f, 1.f, 1.f}, 5.f, 4);
     },
     {1.f, 1.f, 1.f},
     1e-5f,
     true,
     {}},
    {"RoundedBoxNoRadius",
     [] {
         return Meshes::RoundedBox({1.f, 2.f, 3.f}, 0.f, 4);
     },
     {1.f, 2.f, 3.f},
     1e-5f,
     true,
     {}},
    {"Sphere", [] { return Meshes::Sphere(0.5f, 24, 16); }, {1.f, 1.f, 1.f}, 1e-5f, true, {}},
    {"SphereCoarse", [] { return Meshes::Sphere(2.f, 3, 2); }, {4.f * 0.866f, 4.f, 3.f}, 0.01f, true, {}},
    {"IcoSphere", [] { return Meshes::IcoSphere(0.5f, 2); }, {1.f, 1.f, 1.f}, 0.05f, true, {}},
    {"Icosahedron", [] { return Meshes::IcoSphere(1.f, 0); }, {2.f, 2.f, 2.f}, 0.3f, true, {}},
    {"Cylinder", [] { return Meshes::Cylinder(0.5f, 2.f, 24); }, {1.f, 2.f, 1.f}, 1e-5f, true, {}},
    {"Capsule", [] { return Meshes::Capsule(0.5f, 2.f, 24); }, {1.f, 2.f, 1.f}, 1e-5f, true, {}},
    {"CapsuleShorterThanItsCaps",
     [] { return Meshes::Capsule(0.5f, 0.2f, 16); },
     {1.f, 1.f, 1.f},
     1e-5f,
     true,
     {}},
    {"Cone", [] { return Meshes::Cone(0.5f, 1.5f, 24); }, {1.f, 1.5f, 1.f}, 1e-5f, true, {}},
    {"Plane",
     [] {
         return Meshes::Plane({4.f, 6.f}, 3, 5);
     },
     {4.f, 0.f, 6.f},
     1e-5f,
     false,
     {0.f, 1.f, 0.f}},
    {"Quad",
     [] {
         return Meshes::Quad({2.f, 1.f});
     },
     {2.f, 1.f, 0.f},
     1e-5f,
     false,
     {0.f, 0.f, -1.f}},
};

// GoogleTest finds this overload through the argument's namespace and prints the name of a failing
// case instead of its raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

// Vertices at the same place (seams, poles, face borders) get one id, so edges can be matched by place.
std::vector<int> WeldedIds(const Mesh& mesh) {
    std::vector<int> ids(mesh.vertexCount());
    std::vector<Vector3> unique;
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        // -1 means no match yet. The limit is a squared distance, so positions closer than 1e-5
        // merge, and the earliest match wins.
        int found = -1;
        for (std::size_t u = 0; u < unique.size() && found < 0; ++u)
            if ((unique[u] - mesh.positions[i]).SqrMagnitude() < 1e-10f) found = static_cast<int>(u);
        if (found < 0) {
            found = static_cast<int>(unique.size());
            unique.push_back(mesh.positions[i]);
        }
        ids[i] = found;
    }
    return ids;
}

class MeshPrimitives : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshPrimitives, HaveConsistentAttributesAndIndicesInRange) {
    auto mesh = GetParam().make();
    ASSERT_GT(mesh->vertexCount(), 0u);
    ASSERT_GT(mesh->triangleCount(), 0u);
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    EXPECT_EQ(mesh->normals.size(), mesh->vertexCount());
    EXPECT_EQ(mesh->uvs.size(), mesh->vertexCount());
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertexCount());
    for (const Vector3& n : mesh->normals) ASSERT_NEAR(n.Magnitude(), 1.f, 1e-4f);
    for (const Vector2& uv : mesh->uvs) {
        EXPECT_GE(uv.x, -1e-4f);
        EXPECT_LE(uv.x, 1.f + 1e-4f);
        EXPECT_GE(uv.y, -1e-4f);
        EXPECT_LE(uv.y, 1.f + 1e-4f);
    }
}

TEST_P(MeshPrimitives, BoundsMatchTheShapeAndAreCentred) {
    const MeshCase& c = GetParam();
    auto mesh = c.make();
    // The tolerance scales with the side: 0.3 on a side of 2 allows 0.6. The added 1e-5 leaves
    // room for rounding where a flat mesh has a size of 0.
    EXPECT_NEAR(mesh->bounds.size().x, c.size.x, c.size.x * c.sizeTolerance + 1e-5f);
    EXPECT_NEAR(mesh->bounds.size().y, c.size.y, c.size.y * c.sizeTolerance + 1e-5f);
    EXPECT_NEAR(mesh->bounds.size().z, c.size.z, c.size.z * c.sizeTolerance + 1e-5f);
    // A centre and size may not give back the extreme positions exactly, so a little padding keeps
    // rounding from putting a vertex outside.
    Bounds padded(mesh->bounds.center, mesh->bounds.size() + Vector3::One() * 1e-5f);
    for (const Vector3& p : mesh->positions) EXPECT_TRUE(padded.Contains(p));
    // Coarse shapes need not be symmetric: a triangular equator reaches 2 one way and 1 the other,
    // which puts its centre off the origin.
    if (c.sizeTolerance < 1e-3f) {
        EXPECT_NEAR(mesh->bounds.center.x, 0.f, 1e-4f);
        EXPECT_NEAR(mesh->bounds.center.y, 0.f, 1e-4f);
        EXPECT_NEAR(mesh->bounds.center.z, 0.f, 1e-4f);
    }
}

// Back faces are culled, so a triangle wound the wrong way, or a normal pointing in, is a hole on screen.
TEST_P(MeshPrimitives, TrianglesFaceOutwardAlongTheirNormals) {
    const MeshCase& c = GetParam();
    auto mesh = c.make();
    const auto& p = mesh->positions;
    const auto& n = mesh->normals;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], d = mesh->indices[t + 2];
        // The cross product is as long as twice the triangle's area, so a length of zero means its
        // corners lie on a line. Its direction depends on the winding, and swapping two corners
        // flips it against the summed normals.
        Vector3 face = Vector3::Cross(p[b] - p[a], p[d] - p[a]);
        ASSERT_GT(face.Magnitude(), 0.f) << "degenerate triangle " << t / 3;
        ASSERT_GT(Vector3::Dot(face, n[a] + n[b] + n[d]), 0.f) << "triangle " << t / 3 << " wound inward";
    }
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        // A closed case is convex around the origin, so an outward normal points the same way as
        // its position. A flat mesh has no inside and is compared with its one expected normal.
        if (c.closed)
            ASSERT_GT(Vector3::Dot(n[i], p[i]), 0.f) << "normal " << i << " points inward";
        else
            ASSERT_NEAR(Vector3::Dot(n[i], c.flatNormal), 1.f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshPrimitives, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(MeshClosedShapes, HaveNoCracks) {
    for (const MeshCase& c : kCases) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        // Seams and face borders have several vertices at one place. Matched by index instead of
        // place, their edges would all look open.
        std::vector<int> id = WeldedIds(*mesh);
        // Each directed edge of a watertight, consistently wound surface meets its reverse exactly once.
        std::map<std::pair<int, int>, int> edges;
        // Triangle 0, 1, 2 adds the edges 0-1, 1-2 and 2-0, the remainder closing the loop. Its
        // neighbour across the first must bring 1-0.
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                ++edges[{id[mesh->indices[t + k]], id[mesh->indices[t + (k + 1) % 3]]}];
        for (const auto& [edge, count] : edges) {
            ASSERT_EQ(count, 1) << "edge used twice in one direction";
            ASSERT_TRUE(edges.count({edge.second, edge.first}))
                << "open edge " << edge.first << "-" << edge.second;
        }
    }
}

TEST(MeshSmoothing, RoundedBoxKeepsFlatFacesAndRoundsItsEdges) {
    // Half the side less the radius is 1 - 0.5 = 0.5, so the flat part of each face ends at 0.5
    // from its middle. The limits below use that number.
    auto mesh = Meshes::RoundedBox({2.f, 2.f, 2.f}, 0.5f, 4);
    int flatTop = 0, onEdge = 0;
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        const Vector3& p = mesh->positions[i];
        const Vector3& n = mesh->normals[i];
        // The corners of the flat part lie right on the limit, and the slack keeps rounding from
        // dropping them.
        if (std::fabs(p.x) <= 0.5f + 1e-5f && std::fabs(p.z) <= 0.5f + 1e-5f && p.y > 0.f) {
            ++flatTop;
            EXPECT_NEAR(p.y, 1.f, 1e-5f);
            EXPECT_NEAR(n.y, 1.f, 1e-5f);
        }
        // On the rounded edge along z at +x+y, the normal turns from +x to +y with the position.
        if (p.x > 0.5f && p.y > 0.5f && std::fabs(p.z) <= 0.5f + 1e-5f) {
            ++onEdge;
            // The rounding turns about a line along z through x = y = 0.5. The normal is the
            // direction from that line to the vertex, and the distance to it is the radius.
            Vector3 expected = Vector3{p.x - 0.5f, p.y - 0.5f, 0.f}.Normalized();
            EXPECT_NEAR(Vector3::Dot(n, expected), 1.f, 1e-4f);
            EXPECT_NEAR((Vector3{p.x, p.y, 0.f} - Vector3{0.5f, 0.5f, 0.f}).Magnitude(), 0.5f, 1e-4f);
        }
    }
    EXPECT_EQ(flatTop, 4);  // the flat middle is a single quad
    // Without a vertex on the rounded edge, the checks in that branch would pass by never running.
    EXPECT_GT(onEdge, 0);
}

TEST(MeshSmoothing, SphereNormalsAreTheDirectionFromTheCentre) {
    for (const auto& mesh : {Meshes::Sphere(2.f, 16, 8), Meshes::IcoSphere(2.f, 1)}) {
        for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
            // Holds for a coarse ball too: its flat triangles cut inside the radius, but their
            // corners lie on it.
            EXPECT_NEAR(mesh->positions[i].Magnitude(), 2.f, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(mesh->normals[i], mesh->positions[i].Normalized()), 1.f, 1e-4f);
        }
    }
}

TEST(MeshBounds, RecalculateFollowsEditedPositions) {
    Mesh mesh;
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds.size(), Vector3::Zero());
    // The smallest x and z come from the first point and the smallest y from the second, so each
    // axis has to be worked out on its own.
    mesh.positions = {{-1.f, 2.f, 0.f}, {3.f, -2.f, 1.f}};
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds.min(), (Vector3{-1.f, -2.f, 0.f}));
    EXPECT_EQ(mesh.bounds.max(), (Vector3{3.f, 2.f, 1.f}));
    EXPECT_EQ(mesh.bounds.center, (Vector3{1.f, 0.f, 0.5f}));
}

}  // namespace

TEST(MeshCombine, BakesPlacementScaleAndColourOfEveryPiece) {
    auto box = Meshes::Box();
    const Color red{1.f, 0.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
    // The third piece is left at its defaults and must add nothing, so the totals below are those
    // of two boxes.
    auto combined =
        Meshes::Combine({{box, {2.f, 0.f, 0.f}, Quaternion::Identity(), {1.f, 2.f, 1.f}, red},
                         {box, {-2.f, 0.f, 0.f}, Quaternion::Euler(0.f, 0.f, 90.f), Vector3::One(), blue},
                         Meshes::Piece{}});
    ASSERT_EQ(combined->vertexCount(), 2 * box->vertexCount());
    ASSERT_EQ(combined->indices.size(), 2 * box->indices.size());
    for (std::uint32_t i : combined->indices) ASSERT_LT(i, combined->vertexCount());
    // The first and last colours show the pieces are laid down in the order given.
    EXPECT_EQ(combined->colors.front(), red);
    EXPECT_EQ(combined->colors.back(), blue);
    // The stretched red box reaches y = 1; the whole spans x from -2.5 to 2.5.
    EXPECT_NEAR(combined->bounds.max().y, 1.f, 1e-4f);
    // The box reaches 0.5 from its middle, so middles at -2 and 2 give these ends; a quarter turn
    // about z leaves that reach unchanged.
    EXPECT_NEAR(combined->bounds.min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(combined->bounds.max().x, 2.5f, 1e-4f);
    // A scale of 2 along y alone changes the length of normals on that axis unless they are
    // normalised afterwards.
    for (const Vector3& n : combined->normals) EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f);
}
