#include "CourseContent.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "CourseModels.h"
#include "CourseProfile.h"
#include "Models/Level.h"
#include "Models/RoadGenerator.h"
#include "Models/RoadTile.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace Content {

using CourseModels::Pieces;
using CourseModels::QuadMesh;
using CourseModels::SeededRandom;
using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr const char* kGroundTag = "Ground";
constexpr const char* kFinishTag = "Finish";
// Static scenery is merged into one mesh per stretch of this length: few draw calls, and stretches off
// screen are still culled.
constexpr float kChunkLength = 60.f;
constexpr float kCurbBlock = 2.f;     // the red and white blocks of the low edges
constexpr float kStripeLength = 1.f;  // kickers and pads
// The grass in front of the road and the hills behind it reach this far from the road.
constexpr float kForegroundReach = 40.f;
constexpr float kHillsideFaceDepth = 10.f;
// Rows of the hills behind the hillside band: how far back, how much higher, how much they vary.
struct HillRow {
    float z, rise, wave;
};
constexpr HillRow kHillRows[] = {{0.f, 0.f, 0.f}, {22.f, 3.f, 3.f}, {55.f, 10.f, 8.f}, {95.f, 22.f, 14.f}};
constexpr float kHillStep = 6.f;
// The distance the run shows is measured to the robot's middle, about this far above the road.
constexpr float kRobotMiddle = 1.5f;
constexpr float kMarkerZ = 0.75f;  // behind the road's far edge
constexpr float kMarkerHeight = 2.4f;

Color Shade(const Color& c, float f) {
    return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a};
}

const Color& Cycle(const std::vector<Color>& colors, long index) {
    const long n = static_cast<long>(colors.size());
    return colors[static_cast<std::size_t>(((index % n) + n) % n)];
}

// One stretch of the course's look.
struct Chunk {
    Pieces pieces;
    QuadMesh quads;
    Pieces glow;  // pads: lit a little from within
};

class LookBuilder {
public:
    LookBuilder(const CourseData& course, const CourseProfile& profile)
        : c_(course), p_(profile), r_(course.road), theme_(course.theme), random_(course.scenery.seed) {}

    void Build(GameObject& root) {
        Road();
        Hillside();
        Hills();
        Scenery();
        Markers();
        GameObject* look = root.CreateChild("Look");
        auto material = Engine::Material::Create(Color::White());
        auto glow = Engine::Material::Create(Color::White());
        glow->emission = 0.35f;
        for (auto& [index, chunk] : chunks_) {
            const std::string name = "Stretch" + std::to_string(index);
            if (!chunk.quads.Empty()) chunk.pieces.push_back({chunk.quads.Take(), Vector3::Zero()});
            // The round scenery is a renderer of its own, with its coarse form beside it; the rest has
            // none, and is not held twice.
            Pieces round, coarse;
            std::erase_if(chunk.pieces, [&](const Engine::Meshes::Piece& piece) {
                if (!CourseModels::HasCoarseForm(piece)) return false;
                round.push_back(piece);
                coarse.push_back(CourseModels::CoarseForm(piece));
                return true;
            });
            if (!chunk.pieces.empty())
                look->CreateChild(name)->AddComponent<Engine::MeshRenderer>(
                    Engine::Meshes::Combine(chunk.pieces), material);
            if (!round.empty()) {
                auto* renderer =
                    look->CreateChild(name + "Round")
                        ->AddComponent<Engine::MeshRenderer>(Engine::Meshes::Combine(round), material);
                renderer->coarseMesh = Engine::Meshes::Combine(coarse);
            }
            if (!chunk.glow.empty())
                look->CreateChild(name + "Glow")
                    ->AddComponent<Engine::MeshRenderer>(Engine::Meshes::Combine(chunk.glow), glow);
        }
    }

private:
    Chunk& At(float x) { return chunks_[static_cast<int>(std::floor((x - c_.start.x) / kChunkLength))]; }

    // The bottom of the road's front face: down to the foreground, also under kickers and pits.
    float FaceBottom(float x) const { return p_.HillsideHeightAt(x) + r_.hillsideOffset - r_.faceDepth; }
    float ForegroundAt(float x) const {
        return p_.HillsideHeightAt(x) - (r_.foregroundOffset - r_.hillsideOffset);
    }

    // Cuts [a, b] where the colour of the tiles or of the curb blocks changes.
    std::vector<float> Cuts(float a, float b, float tile) const {
        std::vector<float> cuts{a, b};
        for (float step : {tile, kCurbBlock}) {
            for (float x = c_.start.x + std::ceil((a - c_.start.x) / step) * step; x < b; x += step)
                if (x > a) cuts.push_back(x);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float u, float v) { return v - u < 1e-3f; }),
                   cuts.end());
        return cuts;
    }

    long TileIndex(float x, float tile) const {
        return static_cast<long>(std::floor((x - c_.start.x) / tile));
    }

    void Road() {
        const float half = r_.width * 0.5f;
        const float inner = half - r_.curbWidth;
        // The road's two ends, closed down to the grass.
        if (!p_.road.empty()) {
            const Vector2 first = p_.road.front().a, last = p_.road.back().b;
            const float fb = FaceBottom(first.x + 1e-3f), lb = FaceBottom(last.x - 1e-3f);
            At(first.x).quads.Add({first.x, first.y, -half}, {first.x, first.y, half}, {first.x, fb, half},
                                  {first.x, fb, -half}, {-1.f, 0.f, 0.f}, Shade(theme_.dirt, 0.9f));
            At(last.x).quads.Add({last.x, last.y, -half}, {last.x, last.y, half}, {last.x, lb, half},
                                 {last.x, lb, -half}, {1.f, 0.f, 0.f}, Shade(theme_.dirt, 0.9f));
        }
        for (const Surface& s : p_.road) {
            if (s.Vertical()) {
                // A cliff face, a kicker's back or a pit's wall, across the whole road.
                const Vector3 out{s.b.y < s.a.y ? 1.f : -1.f, 0.f, 0.f};
                At(s.a.x).quads.Add({s.a.x, s.a.y, -half}, {s.b.x, s.b.y, -half}, {s.b.x, s.b.y, half},
                                    {s.a.x, s.a.y, half}, out, theme_.cliff);
                continue;
            }
            const float tile =
                s.kind == SurfaceKind::Kicker || s.kind == SurfaceKind::Pad ? kStripeLength : r_.tileLength;
            const std::vector<float> cuts = Cuts(s.a.x, s.b.x, tile);
            const Vector2 d = s.b - s.a;
            const Vector3 up = Vector3{-d.y, d.x, 0.f}.Normalized();
            const bool edges = s.kind != SurfaceKind::Pit;
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                const float x0 = cuts[i], x1 = cuts[i + 1];
                const float y0 = s.a.y + d.y * (x0 - s.a.x) / d.x, y1 = s.a.y + d.y * (x1 - s.a.x) / d.x;
                const float mid = 0.5f * (x0 + x1);
                Color top;
                switch (s.kind) {
                    case SurfaceKind::Kicker:
                        top = Cycle(theme_.kicker, TileIndex(mid, tile));
                        break;
                    case SurfaceKind::Pad:
                        top = Cycle(theme_.pad, TileIndex(mid, tile));
                        break;
                    case SurfaceKind::Pit:
                        top = theme_.pit;
                        break;
                    default:
                        top = Cycle(theme_.road, TileIndex(mid, tile));
                        break;
                }
                Chunk& chunk = At(mid);
                auto& quads = s.kind == SurfaceKind::Pad ? glowQuads_ : chunk.quads;
                const float edge = edges ? inner : half;
                quads.Add({x0, y0, -edge}, {x1, y1, -edge}, {x1, y1, edge}, {x0, y0, edge}, up, top);
                // The front face, towards the cameras, down to the grass in front.
                const float curb = edges ? r_.curbHeight : 0.f;
                const Vector3 front{0.f, 0.f, -1.f};
                const float b0 = FaceBottom(x0 + 1e-3f), b1 = FaceBottom(x1 - 1e-3f);
                chunk.quads.Add({x0, y0, -half}, {x1, y1, -half}, {x1, b1, -half}, {x0, b0, -half}, front,
                                s.kind == SurfaceKind::Pit ? Shade(theme_.dirt, 0.8f) : theme_.dirt);
                if (!edges) continue;
                // The low edges: a strip of blocks on each side, for the look only.
                const Color& block = Cycle(theme_.curb, TileIndex(mid, kCurbBlock));
                for (float z0 : {-half, inner}) {
                    const float z1 = z0 + r_.curbWidth;
                    chunk.quads.Add({x0, y0 + curb, z0}, {x1, y1 + curb, z0}, {x1, y1 + curb, z1},
                                    {x0, y0 + curb, z1}, up, block);
                    chunk.quads.Add({x0, y0 + curb, z0}, {x1, y1 + curb, z0}, {x1, y1, z0}, {x0, y0, z0},
                                    front, Shade(block, 0.85f));
                }
            }
            if (s.kind == SurfaceKind::Pad) {
                // Pads glow: their quads go with the stretch's glowing pieces.
                At(s.a.x).glow.push_back({glowQuads_.Take(), Vector3::Zero()});
            }
        }
    }

    // The band behind the road and the grass in front of it, both following the hillside line.
    void Hillside() {
        const float half = r_.width * 0.5f;
        const auto& line = p_.hillside;
        const float fgDrop = r_.foregroundOffset - r_.hillsideOffset;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vector2 a = line[i], b = line[i + 1];
            const Vector2 d = b - a;
            if (d.Magnitude() < 1e-4f) continue;
            const Vector3 up = Vector3{-d.y, d.x, 0.f}.Normalized();
            Chunk& chunk = At(0.5f * (a.x + b.x));
            // Upright steps (into a pit, down a cliff) show bare rock.
            const bool step = d.x < 1e-4f;
            chunk.quads.Add({a.x, a.y, half}, {b.x, b.y, half}, {b.x, b.y, r_.hillsideFar},
                            {a.x, a.y, r_.hillsideFar}, up, step ? theme_.cliff : theme_.grass);
            chunk.quads.Add({a.x, a.y - fgDrop, -kForegroundReach}, {b.x, b.y - fgDrop, -kForegroundReach},
                            {b.x, b.y - fgDrop, -half}, {a.x, a.y - fgDrop, -half}, up,
                            step ? theme_.cliff : theme_.foreground);
            if (step) continue;
            const Vector3 front{0.f, 0.f, -1.f};
            chunk.quads.Add({a.x, a.y, half}, {b.x, b.y, half}, {b.x, b.y - kHillsideFaceDepth, half},
                            {a.x, a.y - kHillsideFaceDepth, half}, front, Shade(theme_.dirt, 0.9f));
        }
    }

    // Rolling hills behind the hillside band, rising away from the road.
    void Hills() {
        std::vector<float> xs;
        for (float x = p_.hillside.front().x; x < p_.hillside.back().x; x += kHillStep) xs.push_back(x);
        xs.push_back(p_.hillside.back().x);
        // Exactly at the hillside's steps too, so the first row meets the band's far edge.
        for (const Vector2& v : p_.hillside) {
            xs.push_back(v.x - 1e-2f);
            xs.push_back(v.x + 1e-2f);
        }
        std::sort(xs.begin(), xs.end());
        const std::size_t rows = std::size(kHillRows);
        std::vector<std::vector<float>> heights(rows, std::vector<float>(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const float x = xs[i];
            // Over a pit the hills stay at the lips' height, a wall behind the ravine.
            heights[0][i] = BaseAt(x);
            float smooth = 0.f;
            for (int k = -3; k <= 3; ++k) smooth += BaseAt(x + 5.f * static_cast<float>(k));
            smooth /= 7.f;
            for (std::size_t r = 1; r < rows; ++r)
                heights[r][i] =
                    smooth + kHillRows[r].rise + kHillRows[r].wave * Wave(x, static_cast<float>(r) * 17.f);
        }
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            Chunk& chunk = At(0.5f * (xs[i] + xs[i + 1]));
            for (std::size_t r = 0; r + 1 < rows; ++r) {
                const float z0 = r_.hillsideFar + kHillRows[r].z, z1 = r_.hillsideFar + kHillRows[r + 1].z;
                const Color color = Color::Lerp(theme_.grass, theme_.hills, static_cast<float>(r + 1) / rows);
                // Two triangles: the four corners are seldom in one plane.
                const Vector3 a{xs[i], heights[r][i], z0}, b{xs[i + 1], heights[r][i + 1], z0},
                    c{xs[i + 1], heights[r + 1][i + 1], z1}, d{xs[i], heights[r + 1][i], z1};
                chunk.quads.Add(a, b, c, c, Vector3::Up(), color);
                chunk.quads.Add(a, c, d, d, Vector3::Up(), color);
            }
            // A face at the band's far edge, where the hills stand above it.
            const float z = r_.hillsideFar;
            chunk.quads.Add({xs[i], heights[0][i], z}, {xs[i + 1], heights[0][i + 1], z},
                            {xs[i + 1], heights[0][i + 1] - 30.f, z}, {xs[i], heights[0][i] - 30.f, z},
                            {0.f, 0.f, -1.f}, Shade(theme_.grass, 0.85f));
        }
        hillXs_ = std::move(xs);
        hillHeights_ = std::move(heights);
    }

    // The hillside's line, but over a pit at the lips' height: the hills stand as a wall behind a ravine.
    float BaseAt(float x) const {
        return p_.GapAt(x) ? p_.RoadHeightAt(x) - r_.hillsideOffset : p_.HillsideHeightAt(x);
    }

    // A smooth wave from the course's seed, -1..1.
    float Wave(float x, float phase) const {
        const float s = static_cast<float>(c_.scenery.seed % 997u) * 0.37f + phase;
        return 0.6f * std::sin(x * 0.045f + s) + 0.4f * std::sin(x * 0.11f + 2.3f * s);
    }

    // The hills' height at (x, z) behind the band.
    float HillAt(float x, float z) const {
        const auto it = std::lower_bound(hillXs_.begin(), hillXs_.end(), x);
        const std::size_t i =
            std::clamp<std::size_t>(static_cast<std::size_t>(it - hillXs_.begin()), 1, hillXs_.size() - 1);
        const float t = std::clamp((x - hillXs_[i - 1]) / (hillXs_[i] - hillXs_[i - 1]), 0.f, 1.f);
        const float back = z - r_.hillsideFar;
        for (std::size_t r = 0; r + 1 < std::size(kHillRows); ++r) {
            if (back > kHillRows[r + 1].z && r + 2 < std::size(kHillRows)) continue;
            const float u =
                std::clamp((back - kHillRows[r].z) / (kHillRows[r + 1].z - kHillRows[r].z), 0.f, 1.f);
            const float h0 = hillHeights_[r][i - 1] + (hillHeights_[r][i] - hillHeights_[r][i - 1]) * t;
            const float h1 =
                hillHeights_[r + 1][i - 1] + (hillHeights_[r + 1][i] - hillHeights_[r + 1][i - 1]) * t;
            return h0 + (h1 - h0) * u;
        }
        return hillHeights_[0][i];
    }

    const Color& Leaves() {
        return theme_.leaves[static_cast<std::size_t>(random_.Index(theme_.leaves.size()))];
    }
    const std::string& TreeKind() {
        return theme_.trees[static_cast<std::size_t>(random_.Index(theme_.trees.size()))];
    }

    // Trees, bushes, rocks and clouds, drawn from the course's own seed.
    void Scenery() {
        const SceneryData& s = c_.scenery;
        const float from = c_.start.x - 45.f, to = p_.endX + 90.f;
        auto near = [&](float x, float margin) { return std::fabs(x - p_.finish.x) < margin; };
        if (!theme_.trees.empty() && s.trees > 0.f) {
            for (float x = from; x < to; x += random_.Range(2.5f, 4.5f) / s.trees) {
                if (p_.GapAt(x, 1.5f) || random_.Value() > 0.75f) continue;
                const float z = random_.Range(7.f, r_.hillsideFar - 1.f);
                const Vector3 at{x, p_.HillsideHeightAt(x) - 0.1f, z};
                CourseModels::AddTree(At(x).pieces, TreeKind(), at, random_.Range(0.8f, 1.5f), Leaves(),
                                      theme_.trunk, random_);
            }
            for (float x = from; x < to; x += random_.Range(3.f, 6.f) / s.trees) {
                if (random_.Value() > 0.6f) continue;
                const float z = r_.hillsideFar + random_.Range(3.f, 40.f);
                CourseModels::AddTree(At(x).pieces, TreeKind(), {x, HillAt(x, z) - 0.2f, z},
                                      random_.Range(1.2f, 2.2f), Leaves(), theme_.trunk, random_);
            }
        }
        if (s.bushes > 0.f) {
            for (float x = from; x < to; x += random_.Range(4.f, 8.f) / s.bushes) {
                if (p_.GapAt(x, 1.f) || near(x, 3.f)) continue;
                // Low bushes just behind the road and in the grass in front, below the robot's way.
                const bool behind = random_.Value() < 0.5f;
                const float z =
                    behind ? r_.width * 0.5f + random_.Range(1.2f, 2.4f) : -random_.Range(6.f, 14.f);
                const float y = behind ? p_.HillsideHeightAt(x) : ForegroundAt(x);
                CourseModels::AddBush(At(x).pieces, {x, y, z}, random_.Range(0.5f, 0.9f), theme_.bush,
                                      random_);
            }
        }
        if (s.rocks > 0.f) {
            for (float x = from; x < to; x += random_.Range(5.f, 10.f) / s.rocks) {
                const bool behind = random_.Value() < 0.45f;
                const float z = behind ? random_.Range(6.f, r_.hillsideFar - 1.f) : -random_.Range(5.f, 16.f);
                const float y = behind ? p_.HillsideHeightAt(x) : ForegroundAt(x);
                CourseModels::AddRock(At(x).pieces, {x, y, z}, random_.Range(0.5f, 1.3f), theme_.rock,
                                      random_);
            }
            // Boulders in the pits, where a robot that falls short ends.
            for (const GapSpan& g : p_.gaps) {
                for (float x = g.x0 + 1.f; x < g.x1 - 0.5f; x += random_.Range(1.5f, 3.f))
                    CourseModels::AddRock(At(x).pieces, {x, g.pitY, random_.Range(-3.f, 3.f)},
                                          random_.Range(0.5f, 0.9f), Shade(theme_.rock, 0.85f), random_);
            }
        }
        if (s.clouds > 0.f) {
            for (float x = from; x < to; x += random_.Range(25.f, 45.f) / s.clouds) {
                const float z = random_.Range(70.f, 110.f);
                CourseModels::AddCloud(At(x).pieces, {x, p_.RoadHeightAt(x) + random_.Range(22.f, 38.f), z},
                                       random_.Range(0.8f, 1.4f), theme_.cloud, random_);
            }
        }
    }

    // Posts with the distance the run will show ("25M") where the robot passes that distance.
    void Markers() {
        const Vector3 spawn = c_.spawnPoint;
        const float every = c_.scenery.markerEvery;
        float x = spawn.x;
        for (int k = 1;; ++k) {
            const float want = every * static_cast<float>(k);
            auto distance = [&](float at) {
                return (Vector3{at, p_.RoadHeightAt(at) + kRobotMiddle, 0.f} - spawn).Magnitude();
            };
            while (x < p_.finish.x && distance(x) < want) x += 0.25f;
            if (x >= p_.finish.x - 3.f) break;
            // Over a gap the post stands in the pit and reaches up to the road's height.
            const float foot = p_.HillsideHeightAt(x);
            const float height = kMarkerHeight + std::max(0.f, p_.RoadHeightAt(x) - r_.hillsideOffset - foot);
            CourseModels::AddDistanceMarker(At(x).pieces, {x, foot, r_.width * 0.5f + kMarkerZ}, height,
                                            static_cast<int>(std::lround(want)), c_.markings);
        }
    }

    const CourseData& c_;
    const CourseProfile& p_;
    const RoadStyleData& r_;
    const ThemeData& theme_;
    SeededRandom random_;
    std::map<int, Chunk> chunks_;
    QuadMesh glowQuads_;
    std::vector<float> hillXs_;
    std::vector<std::vector<float>> hillHeights_;
};

// The solid under each face of a run of faces: a block with the face on top and upright ends, so nothing
// of it reaches past the face's own stretch of x (a turned box would jut out over a gap). A block next to
// upright faces (a cliff, a pit's wall, a kicker's back) reaches down to their foot and is that wall.
struct Block {
    Vector2 a, b;
    float bottomA = 0.f, bottomB = 0.f;
    float bounce = 1.f;
    int piece = 0;
};

std::vector<Block> Blocks(const std::vector<Surface>& faces, float thickness) {
    std::vector<Block> blocks;
    // The lowest point of the upright faces that run on from face i in direction `step`.
    auto wallFoot = [&](std::size_t i, int step, float y) {
        for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(faces.size()); j += step) {
            const Surface& f = faces[static_cast<std::size_t>(j)];
            if (!f.Vertical()) break;
            y = std::min({y, f.a.y, f.b.y});
        }
        return y;
    };
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Surface& f = faces[i];
        if (f.Vertical()) continue;
        blocks.push_back({f.a, f.b, wallFoot(i, -1, f.a.y) - thickness, wallFoot(i, +1, f.b.y) - thickness,
                          f.bounce, f.piece});
    }
    return blocks;
}

// A block as a convex collider, tagged and with its road tile.
void AddBlockCollider(GameObject& parent, const char* name, const Block& block, float z, float width,
                      const std::string& tag) {
    GameObject* o = parent.CreateChild(name);
    o->SetTag(tag);
    const Vector2 mid = (block.a + block.b) * 0.5f;
    o->transform().SetLocalPosition({mid.x, mid.y, z});
    o->AddComponent<Vorplex::RoadTile>()->BounceForceMultiplier = block.bounce;
    // A hair longer at both ends, so neighbouring blocks leave no crack at their joint.
    constexpr float kOverlap = 0.005f;
    const Vector2 d = block.b - block.a;
    const Vector2 a = block.a - d * (kOverlap / d.x) - mid, b = block.b + d * (kOverlap / d.x) - mid;
    const float bottomA = block.bottomA - mid.y, bottomB = block.bottomB - mid.y;
    std::vector<Vector3> corners;
    for (float side : {-0.5f * width, 0.5f * width})
        for (const Vector3& v : {Vector3{a.x, a.y, side}, Vector3{b.x, b.y, side},
                                 Vector3{b.x, bottomB, side}, Vector3{a.x, bottomA, side}})
            corners.push_back(v);
    auto* collider = o->AddComponent<Engine::MeshCollider>();
    collider->SetMesh(std::move(corners), {});
    collider->SetConvex(true);
}

}  // namespace

std::unique_ptr<GameObject> BuildCourse(const LevelData& data) {
    const CourseData& course = data.course;
    // The files are checked at start-up; a course made in code gets the same check.
    if (const std::string problem = CheckCourse(course); !problem.empty()) {
        Engine::Log::Error("course " + data.name + ": " + problem);
        return nullptr;
    }
    const CourseProfile profile = LayOutCourse(course);
    const RoadStyleData& road = course.road;

    auto root = GameObject::Create(data.name);
    auto* level = root->AddComponent<Vorplex::Level>();
    GameObject* spawn = root->CreateChild("SpawnPoint");
    spawn->transform().SetLocalPosition(course.spawnPoint);
    level->spawnPoint = &spawn->transform();

    GameObject* roadObject = root->CreateChild("Road");
    auto* generator = roadObject->AddComponent<Vorplex::RoadGenerator>();
    level->roadGenerator = generator;
    for (const Block& block : Blocks(profile.road, road.thickness)) {
        const PieceData& piece = course.pieces[static_cast<std::size_t>(block.piece)];
        AddBlockCollider(*roadObject, block.bounce > 1.f ? "BouncePad" : "RoadTile", block, 0.f, road.width,
                         piece.tag);
    }

    // The finish: a trigger far taller than any jump, so the robot cannot hop over it, and narrow in z so
    // that the distance flag's ray behind the road never meets it.
    GameObject* finish = roadObject->CreateChild("Finish");
    finish->SetTag(kFinishTag);
    finish->transform().SetLocalPosition({profile.finish.x, profile.finish.y, 0.f});
    constexpr float kBelowRoad = 2.f;
    finish
        ->AddComponent<Engine::BoxCollider>(
            Vector3{road.finishTriggerWidth, road.finishTriggerHeight, road.width},
            Vector3{0.f, 0.5f * road.finishTriggerHeight - kBelowRoad, 0.f})
        ->SetIsTrigger(true);
    generator->Finish = &finish->transform();
    Pieces gate;
    CourseModels::AddFinishGate(gate, road.width, road.gateHeight, course.markings);
    finish->CreateChild("Gate")->AddComponent<Engine::MeshRenderer>(Engine::Meshes::Combine(gate),
                                                                    Engine::Material::Create(Color::White()));

    // The hillside band: ground under the distance flag's ray all along the course, over gaps too.
    GameObject* hillside = root->CreateChild("Hillside");
    const float bandZ = 0.5f * (road.hillsideNear + road.hillsideFar);
    const float bandWidth = road.hillsideFar - road.hillsideNear;
    std::vector<Surface> band;
    for (std::size_t i = 0; i + 1 < profile.hillside.size(); ++i)
        band.push_back({profile.hillside[i], profile.hillside[i + 1]});
    for (const Block& block : Blocks(band, road.thickness))
        AddBlockCollider(*hillside, "HillsideTile", block, bandZ, bandWidth, kGroundTag);

    LookBuilder(course, profile).Build(*root);
    return root;
}

std::unique_ptr<GameObject> BuildSun(const ContentData& data) {
    auto sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles(data.lightEulerAngles);
    auto* light = sun->AddComponent<Engine::Light>();
    light->color = data.lightColor;
    light->intensity = data.lightIntensity;
    light->ambientColor = data.ambient;
    return sun;
}

void ApplyRenderSettings(const ContentData& data) {
    Engine::RenderSettings& s = Engine::RenderSettings::Current();
    s.skyTop = data.skyTop;
    s.skyHorizon = data.skyHorizon;
    s.skyBottom = data.skyBottom;
    s.fogColor = data.skyHorizon;
    s.clearColor = data.skyHorizon;
    s.fogStart = data.fogStart;
    s.fogEnd = data.fogEnd;
    s.backdropBrightness = data.backdropBrightness;
}

}  // namespace Content
