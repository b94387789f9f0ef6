#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "AssemblyData.h"
#include "AssetsFolder.h"
#include "AudioContent.h"
#include "CameraContent.h"
#include "EffectsContent.h"
#include "LeaderboardContent.h"
#include "LevelData.h"
#include "RobotContent.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Content {

// The result windows' multiplier pointer: its zones (covering 0..1) and its swing.
struct RewardZoneData {
    float from = 0.f, to = 1.f;
    int multiplier = 1;
};
struct RewardPointerData {
    float speed = 1.f;
    float arcHeight = 60.f;
    float rotationOffset = 0.2f;
    std::string easing = "Linear";
    std::vector<RewardZoneData> zones{{0.f, 1.f, 1}};
};

// What the scenes and templates are made of, read from assets/.
struct ContentData {
    int levelRewardMin = 30;
    int levelRewardMax = 50;
    std::string goldIcon = "coin";
    std::string gemsIcon = "gem";
    float curtainHideSeconds = 0.2f;
    float loaderTurnSeconds = 1.f;
    Engine::Color curtainColor{0.36f, 0.52f, 0.95f};
    Engine::Vector3 cameraPosition{0.f, 6.f, -12.f};
    Engine::Vector3 cameraEulerAngles{20.f, 0.f, 0.f};
    float cameraFieldOfView = 60.f;
    // The shape the game is laid out for (width over height): a wider window shows it in a centred
    // column with the sky dimmed to this brightness beside it.
    float screenAspect = 9.f / 16.f;
    float backdropBrightness = 0.8f;
    Engine::Color skyTop{0.35f, 0.62f, 0.95f};
    Engine::Color skyHorizon{0.78f, 0.9f, 1.f};
    Engine::Color skyBottom{0.96f, 0.93f, 0.86f};
    float fogStart = 45.f;
    float fogEnd = 170.f;
    Engine::Vector3 lightEulerAngles{50.f, -30.f, 0.f};
    Engine::Color lightColor{1.f, 0.97f, 0.9f};
    float lightIntensity = 1.f;
    Engine::Color ambient{0.46f, 0.52f, 0.62f};
    CameraRigData cameraRig;
    std::vector<LevelData> startingLevels;
    std::vector<LevelData> randomLevels;
    GridData grid;
    CatalogueData catalogue;
    RobotData robot;
    EffectsData effects;
    RewardPointerData rewardPointer;
    LeaderboardContentData leaderboard;
    SoundData sounds;
};

// Reads game.json, levels.json (with the courses it lists), cameras.json, grid.json, parts.json,
// robot.json, effects.json, leaderboard.json and sounds.json from `assetsDir`; on a missing or malformed
// file, nothing and a message naming the file and the problem.
std::optional<ContentData> LoadContentData(const std::string& assetsDir, std::string* error);

}  // namespace Content
