#include "CourseContent.h"

#include <cmath>

#include <random>
#include "Models/Level.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

constexpr float kRad = 3.14159265f / 180.f;

GameObject* AddShape(GameObject& parent, const std::string& name, std::shared_ptr<const Engine::Mesh> mesh,
                     const Color& color, const Vector3& position,
                     const Quaternion& rotation = Quaternion::Identity()) {
    GameObject* o = parent.CreateChild(name);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    o->AddComponent<Engine::MeshRenderer>(std::move(mesh), Engine::Material::Create(color));
    return o;
}

// A little low-poly tree: a trunk and two stacked cones.
void AddTree(GameObject& parent, const Vector3& at, float scale, const Color& leaves) {
    GameObject* tree = parent.CreateChild("Tree");
    tree->transform().SetLocalPosition(at);
    tree->transform().SetLocalScale({scale, scale, scale});
    AddShape(*tree, "Trunk", Engine::Meshes::Cylinder(0.18f, 1.2f, 8), {0.55f, 0.38f, 0.26f}, {0, 0.6f, 0});
    AddShape(*tree, "Crown", Engine::Meshes::Cone(0.9f, 1.6f, 8), leaves, {0, 1.8f, 0});
    AddShape(*tree, "Top", Engine::Meshes::Cone(0.65f, 1.2f, 8), leaves, {0, 2.6f, 0});
}

}  // namespace

std::unique_ptr<GameObject> BuildCourse(const LevelData& data) {
    auto root = GameObject::Create(data.name);
    auto* level = root->AddComponent<Vorplex::Level>();
    GameObject* spawn = root->CreateChild("SpawnPoint");
    spawn->transform().SetLocalPosition(data.spawnPoint);
    level->spawnPoint = &spawn->transform();

    // The road runs from just below the launch point down to the finish, in tiles of alternating colour.
    const Vector3 start = data.spawnPoint + Vector3{-4.f, -4.f, 0.f};
    const Vector3 end = data.finish + Vector3{12.f, -6.f, 0.f};
    const Vector3 along = end - start;
    const float length = along.Magnitude();
    const float slope = std::atan2(along.y, along.x) / kRad;
    const Quaternion tilt = Quaternion::Euler(0.f, 0.f, slope);
    const int tiles = std::max(1, static_cast<int>(length / 8.f));
    const float tileLength = length / static_cast<float>(tiles);
    const Color tileColors[] = {{0.55f, 0.85f, 0.60f}, {0.47f, 0.79f, 0.56f}};
    const Color edgeColor{0.98f, 0.96f, 0.90f};
    const Vector3 dir = along / length;
    const Vector3 down = tilt * Vector3{0.f, -1.f, 0.f};
    GameObject* road = root->CreateChild("Road");
    auto tileMesh = Engine::Meshes::RoundedBox({tileLength + 0.02f, 1.f, 7.f}, 0.2f, 3);
    auto railMesh = Engine::Meshes::RoundedBox({tileLength + 0.02f, 0.5f, 0.6f}, 0.2f, 3);
    for (int i = 0; i < tiles; ++i) {
        Vector3 centre = start + dir * (tileLength * (static_cast<float>(i) + 0.5f)) + down * 0.5f;
        GameObject* tile = AddShape(*road, "RoadTile", tileMesh, tileColors[i % 2], centre, tilt);
        tile->SetTag("Ground");
        tile->AddComponent<Engine::BoxCollider>(Vector3{tileLength, 1.f, 7.f});
        for (float side : {-3.8f, 3.8f}) AddShape(*tile, "Rail", railMesh, edgeColor, {0.f, 0.6f, side});
    }

    // The finish: a gate of two posts and a striped beam across the road.
    GameObject* finish = root->CreateChild("Finish");
    finish->SetTag("Finish");
    finish->transform().SetLocalPosition(data.finish);
    level->finish = &finish->transform();
    // Crossing the gate is touching the finish.
    finish->AddComponent<Engine::BoxCollider>(Vector3{1.f, 7.f, 8.f}, Vector3{0.f, 2.5f, 0.f})
        ->SetIsTrigger(true);
    const Color postColor{1.f, 0.42f, 0.42f};
    auto post = Engine::Meshes::RoundedBox({0.7f, 7.f, 0.7f}, 0.25f, 3);
    for (float side : {-4.2f, 4.2f}) AddShape(*finish, "Post", post, postColor, {0.f, 2.5f, side});
    auto block = Engine::Meshes::RoundedBox({0.8f, 0.8f, 1.05f}, 0.12f, 2);
    for (int i = 0; i < 8; ++i) {
        Color c = i % 2 ? Color{0.2f, 0.22f, 0.28f} : Color{0.99f, 0.99f, 0.97f};
        AddShape(*finish, "Stripe", block, c, {0.f, 6.3f, -3.68f + 1.05f * static_cast<float>(i)});
    }

    // Surroundings: trees and round rocks on both sides of the road, placed from the level's own seed so
    // a course looks the same every time.
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(data.guid)));
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    GameObject* scenery = root->CreateChild("Scenery");
    const Color leaves[] = {{0.36f, 0.74f, 0.45f}, {0.45f, 0.80f, 0.40f}, {0.30f, 0.66f, 0.52f}};
    auto rock = Engine::Meshes::IcoSphere(0.8f, 1);
    for (float t = 0.05f; t < 1.f; t += 0.06f) {
        Vector3 p = start + along * t;
        // Trees stand behind the road, as the cameras in front of it see it; in front only low rocks.
        Vector3 behind = p + Vector3{unit(rng) * 3.f, -0.8f - unit(rng) * 0.5f, 6.5f + unit(rng) * 7.f};
        if (unit(rng) < 0.75f)
            AddTree(*scenery, behind, 0.9f + unit(rng) * 0.8f, leaves[static_cast<int>(unit(rng) * 3) % 3]);
        else
            AddShape(*scenery, "Rock", rock, {0.78f, 0.76f, 0.80f}, behind);
        if (unit(rng) < 0.35f)
            AddShape(*scenery, "Rock", rock, {0.80f, 0.78f, 0.84f},
                     p + Vector3{unit(rng) * 3.f, -2.4f, -5.5f});
    }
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
}

}  // namespace Content
