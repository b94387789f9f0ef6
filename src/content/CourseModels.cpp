/*
 * Builds the course's low-poly scenery and markings as lists of placed, scaled and tinted pieces
 * that share a few small meshes, and gathers flat coloured quads into one growing mesh. The model
 * functions append to the caller's Pieces and draw nothing; the course builder later combines
 * those lists into one mesh per stretch. Variation comes from the caller's SeededRandom, whose
 * state moves on with each draw, so adding, dropping or reordering a draw changes what is placed
 * after it. The shared ball mesh also serves as a mark: the coarse-form functions recognise round
 * pieces by its pointer.
 */
#include "CourseModels.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace Content::CourseModels {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
namespace Meshes = Engine::Meshes;

namespace {

// Few facets on purpose: the surroundings are low-poly toys, and there are many of them.
const std::shared_ptr<const Engine::Mesh>& UnitBox() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::Box();
    return mesh;
}
const std::shared_ptr<const Engine::Mesh>& UnitCone() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::Cone(0.5f, 1.f, 7);
    return mesh;
}
const std::shared_ptr<const Engine::Mesh>& UnitCylinder() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::Cylinder(0.5f, 1.f, 6);
    return mesh;
}
const std::shared_ptr<const Engine::Mesh>& UnitCapsule() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::Capsule(0.5f, 2.f, 8);
    return mesh;
}
// One shared mesh for the whole run, and its pointer matters: HasCoarseForm compares against it,
// so a ball built separately would not get a coarse form.
const std::shared_ptr<const Engine::Mesh>& Ball() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::IcoSphere(0.5f, 1);
    return mesh;
}
const std::shared_ptr<const Engine::Mesh>& Pebble() {
    static const std::shared_ptr<const Engine::Mesh> mesh = Meshes::IcoSphere(0.5f, 0);
    return mesh;
}

void Add(Pieces& out, const std::shared_ptr<const Engine::Mesh>& mesh, const Vector3& position,
         const Vector3& scale, const Color& color, const Quaternion& rotation = Quaternion::Identity()) {
    out.push_back({mesh, position, rotation, scale, color});
}

// A factor above 1 brightens, with each channel capped at 1 (0.95 * 1.1 gives 1, not 1.045); alpha
// is left as it is.
Color Shade(const Color& c, float f) {
    return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a};
}

// Seven-segment digits and an M, built from bars in the xy plane.
constexpr float kGlyphWidth = 0.42f;
constexpr float kGlyphHeight = 0.76f;
constexpr float kBar = 0.11f;
// Distance between glyph centres. The bars reach half a bar past the glyph width on both sides, so
// digits 0.53 wide at a pitch of 0.62 leave 0.09 between them.
constexpr float kGlyphPitch = kGlyphWidth + 0.2f;

// Segments a (top) b c d e f g (middle), clockwise from the top, as bits.
constexpr unsigned char kDigitSegments[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// Takes digits and 'M'; another character adds no bars, though the caller still leaves its width
// free.
void AddGlyph(Pieces& out, char glyph, const Vector3& centre, const Color& color) {
    const float w = kGlyphWidth, h = kGlyphHeight;
    auto bar = [&](float x, float y, float sx, float sy, float angle = 0.f) {
        Add(out, UnitBox(), centre + Vector3{x, y, 0.f}, {sx, sy, 0.06f}, color,
            Quaternion::Euler(0.f, 0.f, angle));
    };
    if (glyph == 'M') {
        bar(-w * 0.5f, 0.f, kBar, h + kBar);
        bar(w * 0.5f, 0.f, kBar, h + kBar);
        bar(-w * 0.25f, h * 0.18f, kBar, h * 0.62f, 28.f);
        bar(w * 0.25f, h * 0.18f, kBar, h * 0.62f, -28.f);
        return;
    }
    if (glyph < '0' || glyph > '9') return;
    const unsigned bits = kDigitSegments[glyph - '0'];
    const struct {
        float x, y;
        bool across;
    } segments[7] = {
        {0.f, h * 0.5f, true},  {w * 0.5f, h * 0.25f, false},   {w * 0.5f, -h * 0.25f, false},
        {0.f, -h * 0.5f, true}, {-w * 0.5f, -h * 0.25f, false}, {-w * 0.5f, h * 0.25f, false},
        {0.f, 0.f, true},
    };
    for (int i = 0; i < 7; ++i) {
        // Bit i switches segment i on, so the table and the segment list must keep the same order.
        // For '1' the bits 0b0000110 pick segments 1 and 2, the two bars on the right.
        if (!(bits & (1u << i))) continue;
        const auto& s = segments[i];
        if (s.across)
            bar(s.x, s.y, w + kBar, kBar);
        else
            bar(s.x, s.y, kBar, h * 0.5f + kBar);
    }
}

}  // namespace

// Adds two triangles, a-b-c and a-c-d, with one flat normal. Of `outward` just the side counts,
// not the length or exact direction: if the computed normal points away from it, normal and
// winding are both turned round, so callers may list the corners either way.
void QuadMesh::Add(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                   const Vector3& outward, const Color& color) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // When a, b and c lie on one line the second triangle may still have area, so it gets to
    // supply the normal.
    if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    if (n.SqrMagnitude() < 1e-12f) return;  // no area
    n = n.Normalized();
    const bool flip = Vector3::Dot(n, outward) < 0.f;
    if (flip) n = n * -1.f;
    // The quad gets four vertices of its own, shared with no neighbour, which keeps its edges hard
    // and its colour from blending into the next quad.
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    for (const Vector3& p : {a, b, c, d}) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back({});
        mesh_->colors.push_back(color);
    }
    // Fronts wind with cross(b - a, c - a) pointing out.
    if (flip)
        mesh_->indices.insert(mesh_->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Hands over what was gathered so far; the bounds are worked out here because Add does not keep
// them up to date.
std::shared_ptr<Engine::Mesh> QuadMesh::Take() {
    mesh_->RecalculateBounds();
    auto mesh = std::move(mesh_);
    // The move left the pointer null, and the next Add would write through it. A fresh mesh lets
    // the same QuadMesh be filled again, as the builder does for one pad after another.
    mesh_ = std::make_shared<Engine::Mesh>();
    return mesh;
}

// Returns 0 up to but not including 1. The state must not be zero, since shifts and xors would
// keep it zero for good.
float SeededRandom::Value() {
    // xorshift32: tiny, and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and does
    // not round up to 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// For a count of 3, a value of 0.7 gives 2.1 and so index 2. An empty list also yields 0, without
// a draw, so callers must check for emptiness before indexing.
int SeededRandom::Index(std::size_t count) {
    if (count == 0) return 0;
    return std::min(static_cast<int>(Value() * static_cast<float>(count)), static_cast<int>(count) - 1);
}

// `at` is the foot of the trunk and `s` scales sizes and offsets alike. A kind other than "cactus"
// or "round" becomes a pine.
void AddTree(Pieces& out, const std::string& kind, const Vector3& at, float s, const Color& leaves,
             const Color& trunk, SeededRandom& random) {
    // Drawn before the kind is looked at, so a cactus uses up this draw too, although it is not
    // turned.
    const Quaternion turn = Quaternion::Euler(0.f, random.Range(0.f, 360.f), 0.f);
    if (kind == "cactus") {
        Add(out, UnitCapsule(), at + Vector3{0.f, 1.6f * s, 0.f}, {0.7f * s, 1.6f * s, 0.7f * s}, leaves);
        const float side = random.Value() < 0.5f ? -1.f : 1.f;
        Add(out, UnitCapsule(), at + Vector3{0.55f * s * side, 1.9f * s, 0.f},
            {0.42f * s, 0.5f * s, 0.42f * s}, Shade(leaves, 0.92f), Quaternion::Euler(0.f, 0.f, 60.f * side));
        Add(out, UnitCapsule(), at + Vector3{0.8f * s * side, 2.35f * s, 0.f},
            {0.4f * s, 0.45f * s, 0.4f * s}, Shade(leaves, 0.92f));
        return;
    }
    if (kind == "round") {
        Add(out, UnitCylinder(), at + Vector3{0.f, 0.9f * s, 0.f}, {0.38f * s, 1.8f * s, 0.38f * s}, trunk);
        // At s = 1 the crown reaches down to 2.5 - 1.1 = 1.4 while the trunk ends at 1.8, so no
        // gap shows between them. The turn spins the facets in place and does not move the upper
        // ball's offset.
        Add(out, Ball(), at + Vector3{0.f, 2.5f * s, 0.f}, {2.4f * s, 2.2f * s, 2.4f * s}, leaves, turn);
        Add(out, Ball(), at + Vector3{0.5f * s, 3.2f * s, -0.2f * s}, {1.4f * s, 1.3f * s, 1.4f * s},
            Shade(leaves, 1.08f), turn);
        return;
    }
    // A pine: three cones stacked on a short trunk.
    Add(out, UnitCylinder(), at + Vector3{0.f, 0.5f * s, 0.f}, {0.34f * s, 1.f * s, 0.34f * s}, trunk);
    Add(out, UnitCone(), at + Vector3{0.f, 1.8f * s, 0.f}, {2.1f * s, 1.9f * s, 2.1f * s}, leaves, turn);
    Add(out, UnitCone(), at + Vector3{0.f, 2.8f * s, 0.f}, {1.6f * s, 1.6f * s, 1.6f * s},
        Shade(leaves, 1.05f), turn);
    Add(out, UnitCone(), at + Vector3{0.f, 3.7f * s, 0.f}, {1.05f * s, 1.3f * s, 1.05f * s},
        Shade(leaves, 1.1f), turn);
}

// Two or three balls in a row centred on `at`: three stand at -0.7, 0 and 0.7 times s. Their
// centres sit at 0.35 r with a half height of 0.5 r, so they sink a little into the ground.
void AddBush(Pieces& out, const Vector3& at, float s, const Color& color, SeededRandom& random) {
    const int balls = 2 + random.Index(2);
    for (int i = 0; i < balls; ++i) {
        const float r = random.Range(0.7f, 1.1f) * s;
        const Vector3 offset{(static_cast<float>(i) - 0.5f * static_cast<float>(balls - 1)) * 0.7f * s,
                             r * 0.35f, random.Range(-0.3f, 0.3f) * s};
        Add(out, Ball(), at + offset, {r * 1.2f, r, r * 1.1f}, Shade(color, random.Range(0.92f, 1.08f)));
    }
}

void AddRock(Pieces& out, const Vector3& at, float s, const Color& color, SeededRandom& random) {
    const Vector3 size{random.Range(1.f, 1.6f) * s, random.Range(0.6f, 1.f) * s,
                       random.Range(0.9f, 1.4f) * s};
    // Raised by 0.3 of its height rather than half, so about a fifth is buried and the tilt does
    // not lift it off the ground.
    Add(out, Pebble(), at + Vector3{0.f, size.y * 0.3f, 0.f}, size, Shade(color, random.Range(0.9f, 1.1f)),
        Quaternion::Euler(random.Range(-10.f, 10.f), random.Range(0.f, 360.f), random.Range(-10.f, 10.f)));
}

// Three to five puffs around `at`, which is the cloud's middle, not its foot. The narrowest puff
// is 2.6 * s wide against a step of 2.2 * s, so neighbours overlap along x.
void AddCloud(Pieces& out, const Vector3& at, float s, const Color& color, SeededRandom& random) {
    const int puffs = 3 + random.Index(3);
    for (int i = 0; i < puffs; ++i) {
        const float r = random.Range(2.f, 3.5f) * s;
        const Vector3 offset{(static_cast<float>(i) - 0.5f * static_cast<float>(puffs - 1)) * 2.2f * s,
                             random.Range(-0.4f, 0.8f) * s, random.Range(-1.f, 1.f) * s};
        Add(out, Ball(), at + offset, {r * 1.3f, r * 0.8f, r}, color);
    }
}

bool HasCoarseForm(const Engine::Meshes::Piece& piece) {
    return piece.mesh == Ball();
}

// Swaps the mesh alone; position, rotation, scale and colour stay, so the coarse form lines up
// with the fine one.
Engine::Meshes::Piece CoarseForm(Engine::Meshes::Piece piece) {
    // The icosahedron's corners are corners of the finer ball too, so the coarse form stays inside it.
    if (piece.mesh == Ball()) piece.mesh = Pebble();
    return piece;
}

void AddDistanceMarker(Pieces& out, const Vector3& foot, float height, int metres,
                       const MarkingsData& markings) {
    // The post, in bands of its two colours.
    constexpr float kBand = 0.5f;
    // Rounding up keeps bands at 0.5 or less: a height of 2.4 gives five of 0.48. At least one
    // band avoids dividing by zero, and the colour list must not be empty.
    const int bands = std::max(1, static_cast<int>(std::ceil(height / kBand)));
    const float band = height / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i)
        Add(out, UnitBox(), foot + Vector3{0.f, band * (static_cast<float>(i) + 0.5f), 0.f},
            {0.24f, band, 0.24f},
            markings.markerPost[static_cast<std::size_t>(i) % markings.markerPost.size()]);
    // The sign: a board on top, its face towards the cameras (-z), the number in dark bars on it.
    const std::string text = std::to_string(metres) + "M";
    // The last glyph has no gap after it. "25M" is 3 * 0.62 - 0.2 = 1.66 wide, which puts the
    // glyph centres at -0.62, 0 and 0.62.
    const float textWidth = static_cast<float>(text.size()) * kGlyphPitch - 0.2f;
    const Vector3 centre = foot + Vector3{0.f, height + 0.55f, 0.f};
    Add(out, UnitBox(), centre, {textWidth + 0.5f, 1.15f, 0.14f}, markings.sign);
    // The rim: larger than the board by 0.09 on each side, its front 0.04 behind the board's face
    // so the two do not flicker.
    Add(out, UnitBox(), centre + Vector3{0.f, 0.f, 0.03f}, {textWidth + 0.68f, 1.33f, 0.12f},
        markings.markerPost.back());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const float x = -0.5f * textWidth + kGlyphWidth * 0.5f + static_cast<float>(i) * kGlyphPitch;
        // At -0.09 the bars sink 0.01 into the board and stand 0.05 proud of it.
        AddGlyph(out, text[i], centre + Vector3{x, 0.f, -0.09f}, markings.digits);
    }
}

// Built around the origin, with the road running along x and its surface at y = 0; the caller
// hangs it under the finish object. The post and banner colour lists must not be empty.
void AddFinishGate(Pieces& out, float roadWidth, float height, const MarkingsData& markings) {
    // Posts are 0.8 thick, so their inner faces stand 0.15 clear of the road's edge.
    const float side = roadWidth * 0.5f + 0.55f;
    const auto& posts = markings.gatePost;
    const auto& checks = markings.banner;
    // Posts in bands, tall enough to carry the banner.
    constexpr float kBand = 1.f;
    const int bands = std::max(1, static_cast<int>(std::round(height / kBand)));
    const float band = height / static_cast<float>(bands);
    for (float z : {-side, side})
        for (int i = 0; i < bands; ++i)
            Add(out, UnitBox(), {0.f, band * (static_cast<float>(i) + 0.5f), z}, {0.8f, band, 0.8f},
                posts[static_cast<std::size_t>(i) % posts.size()]);
    // The banner across the road: two rows of checks, deep enough to read from the side.
    constexpr int kColumns = 10;
    // Square checks spanning from post centre to post centre. A road 4 wide gives side 2.55 and
    // cells of 0.51, so the banner hangs 1.02 below the top and a wider road lowers its bottom
    // edge.
    const float cell = (2.f * side) / kColumns;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kColumns; ++col)
            Add(out, UnitBox(),
                {0.f, height - cell * (static_cast<float>(row) + 0.5f),
                 -side + cell * (static_cast<float>(col) + 0.5f)},
                {1.4f, cell, cell}, checks[static_cast<std::size_t>(row + col) % checks.size()]);
    // A checked flag on each post's top, waving towards the cameras.
    for (float z : {-side, side}) {
        Add(out, UnitCylinder(), {0.f, height + 1.2f, z}, {0.12f, 2.4f, 0.12f}, posts.back());
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                Add(out, UnitBox(),
                    {0.3f + 0.4f * static_cast<float>(col), height + 2.2f - 0.4f * static_cast<float>(row),
                     z},
                    {0.4f, 0.4f, 0.06f}, checks[static_cast<std::size_t>(row + col) % checks.size()]);
    }
    // The line on the road.
    constexpr int kLineColumns = 10;
    // Two rows meeting at x = 0, the finish itself. The tiles rise 0.06 from the road so that they
    // do not share a plane with it.
    const float lineCell = roadWidth / kLineColumns;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kLineColumns; ++col)
            Add(out, UnitBox(),
                {-lineCell * 0.5f + lineCell * static_cast<float>(row), 0.03f,
                 -roadWidth * 0.5f + lineCell * (static_cast<float>(col) + 0.5f)},
                {lineCell, 0.06f, lineCell}, checks[static_cast<std::size_t>(row + col) % checks.size()]);
}

}  // namespace Content::CourseModels
