#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Models/Vector2Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {
class SpiralEffect;
}

namespace Content {

// One particle system of an effect as assets/effects.json describes it, with the systems played with it.
struct ParticleData {
    std::string name = "Particles";
    Engine::Vector3 position;
    Engine::Vector3 eulerAngles;
    float duration = 0.1f;
    bool looping = false;
    Engine::FloatRange lifetime{1.f};
    Engine::FloatRange speed{5.f};
    Engine::FloatRange size{1.f};
    Engine::Color colorA = Engine::Color::White(), colorB = Engine::Color::White();
    float gravity = 0.f, drag = 0.f;
    int maxParticles = 100;
    float rate = 0.f;
    std::vector<Engine::ParticleBurst> bursts;
    Engine::EmitterShape shape = Engine::EmitterShape::Sphere;
    float radius = 0.f, coneAngle = 25.f;
    Engine::LifetimeCurve sizeOverLifetime, alphaOverLifetime;
    Engine::Color colorOverLifetimeStart = Engine::Color::White(), colorOverLifetimeEnd = Engine::Color::White();
    Engine::BlendMode blend = Engine::BlendMode::Additive;
    std::vector<ParticleData> children;
};

struct FireworksData {
    float delay = 0.45f, distanceFromCamera = 28.f, worldRadius = 2.f;
    int count = 8;
    std::vector<Vorplex::Vector2Random> rules;
    Engine::Vector2 viewportScale{1.f, 1.f}, viewportOffset{0.f, 0.f};
    std::vector<Engine::Color> colors;
    ParticleData particles;
};

struct SpiralData {
    Engine::Vector2 lifetime{1.f, 4.f}, speed{1.f, 2.f};
    ParticleData particles;
};

struct RecordFlagData {
    float standZ = 12.f, poleHeight = 6.f, textHeight = 2.f;
    Engine::Vector2 clothSize{2.6f, 1.6f};
    Engine::Color poleColor = Engine::Color::White(), clothColor{1.f, 0.3f, 0.3f}, textColor = Engine::Color::White();
    Engine::Color outlineColor{0.f, 0.f, 0.f, 0.8f};
};

struct EffectsData {
    ParticleData hit, slam, explosion, smoke;
    FireworksData fireworks;
    SpiralData spiral;
    RecordFlagData recordFlag;
};

// Read and checked (every number finite and in its range, known shapes and blends); on a problem,
// nothing and a message naming the file and what is wrong.
std::optional<EffectsData> LoadEffectsData(const std::string& path, std::string* error);

// The addressable effect templates: a VisualEffect or the Fireworks on the first system, the others under
// it. Their systems wait to be played.
std::unique_ptr<Engine::GameObject> BuildVisualEffectTemplate(const std::string& name, const ParticleData& data);
std::unique_ptr<Engine::GameObject> BuildFireworksTemplate(const FireworksData& data);
// The spiral as a child of the robot.
Vorplex::SpiralEffect* AddSpiral(Engine::GameObject& robot, const SpiralData& data);
// The record flag: a pole and cloth standing behind the road, the best distance above it.
std::unique_ptr<Engine::GameObject> BuildRecordFlagTemplate(const RecordFlagData& data);

inline constexpr const char* kFireworksAsset = "effect.fireworks";
inline constexpr const char* kSmokeAsset = "effect.smoke";
inline constexpr const char* kExplosionAsset = "effect.explosion";
inline constexpr const char* kHitAsset = "effect.hit";
inline constexpr const char* kSlamAsset = "effect.slam";

}  // namespace Content
