#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LevelData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

// The low-poly shapes of a course's surroundings. Each one is added as pieces of a combined mesh, so a
// stretch of course with all its trees, rocks and signs draws as one renderer.
namespace Content::CourseModels {

using Pieces = std::vector<Engine::Meshes::Piece>;

// Flat-shaded quads with vertex colours, for faces no primitive makes (the road's profile).
class QuadMesh {
public:
    // a-b-c-d around the quad; `outward` decides which side is the front.
    void Add(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
             const Engine::Vector3& d, const Engine::Vector3& outward, const Engine::Color& color);
    bool Empty() const { return mesh_->indices.empty(); }
    std::shared_ptr<Engine::Mesh> Take();

private:
    std::shared_ptr<Engine::Mesh> mesh_ = std::make_shared<Engine::Mesh>();
};

// Small deterministic random numbers, so a course's scenery comes out the same from its seed.
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float Value();  // 0..1
    float Range(float min, float max) { return min + (max - min) * Value(); }
    int Index(std::size_t count);

private:
    std::uint32_t state_;
};

// `kind` is "pine", "round" or "cactus"; `at` is the foot of the trunk.
void AddTree(Pieces& out, const std::string& kind, const Engine::Vector3& at, float scale,
             const Engine::Color& leaves, const Engine::Color& trunk, SeededRandom& random);
void AddBush(Pieces& out, const Engine::Vector3& at, float scale, const Engine::Color& color,
             SeededRandom& random);
void AddRock(Pieces& out, const Engine::Vector3& at, float scale, const Engine::Color& color,
             SeededRandom& random);
void AddCloud(Pieces& out, const Engine::Vector3& at, float scale, const Engine::Color& color,
              SeededRandom& random);
// The round scenery (the balls of the leaves, bushes and clouds) has a coarse form, twenty faces in
// place of eighty, for the quality steps that draw the 3D view at a lower resolution.
bool HasCoarseForm(const Engine::Meshes::Piece& piece);
Engine::Meshes::Piece CoarseForm(Engine::Meshes::Piece piece);
// A striped post of `height` with a sign on top that reads `metres` followed by M, facing the cameras.
void AddDistanceMarker(Pieces& out, const Engine::Vector3& foot, float height, int metres,
                       const MarkingsData& markings);
// The gate at the origin: two striped posts either side of the road and a checked banner across it on
// top, checked flags on the posts, and a checked line on the road. `roadWidth` is the road's across z.
void AddFinishGate(Pieces& out, float roadWidth, float height, const MarkingsData& markings);

}  // namespace Content::CourseModels
