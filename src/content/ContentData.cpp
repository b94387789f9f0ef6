/*
 * Gathers all the game's settings into one ContentData. LoadContentData parses game.json itself,
 * then calls the loaders for levels, cameras, grid, parts, robot, effects, leaderboard and sounds
 * in turn, passing each the same error string. The first failure ends the load with nothing
 * returned, so only one file's problem is reported at a time and partial data never gets out.
 * ToRewardPointer also checks that the reward zones fit together, beyond checking each value.
 */
#include "ContentData.h"

#include "JsonReading.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/Ease.h"

namespace Content {
namespace {

using Json::Number;
using nlohmann::json;

using Json::ToColor;
using Json::ToVector3;

// The zones must cover the pointer's whole way, 0 to 1, without a gap: a position in no zone would pay
// nothing sensible.
RewardPointerData ToRewardPointer(const json& j) {
    RewardPointerData r;
    r.speed = Number(j, "speed", 0.05f, 20.f);
    r.arcHeight = Number(j, "arcHeight", -1000.f, 1000.f);
    r.rotationOffset = Number(j, "rotationOffset", -10.f, 10.f);
    r.easing = j.at("easing").get<std::string>();
    // The easing stays stored as a name, but it is looked up here so that a misspelt one fails at
    // load time rather than when the pointer is used.
    if (!Engine::EaseFromName(r.easing))
        throw std::runtime_error("rewardPointer: unknown easing \"" + r.easing + "\"");
    // Drops any zones the struct starts with, leaving only those from the file.
    r.zones.clear();
    for (const json& z : j.at("zones")) {
        RewardZoneData zone{Number(z, "from", 0.f, 1.f), Number(z, "to", 0.f, 1.f),
                            z.at("multiplier").get<int>()};
        // A zone may have equal ends, but not reversed ones.
        if (zone.to < zone.from) throw std::runtime_error("rewardPointer: a zone ends before it starts");
        if (zone.multiplier < 1 || zone.multiplier > 100)
            throw std::runtime_error("rewardPointer: a zone's multiplier must be 1 to 100");
        r.zones.push_back(zone);
    }
    // The coverage check works on a sorted copy, so r.zones keeps the file's order.
    std::vector<RewardZoneData> sorted = r.zones;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    // The end of the stretch covered so far. Starting at 0 means the first zone must begin at 0.
    // Zones 0 to 0.3, 0.2 to 0.7 and 0.7 to 1 move it to 0.3, 0.7 and 1, so overlapping zones
    // pass.
    float reached = 0.f;
    for (const RewardZoneData& z : sorted) {
        if (z.from > reached)
            throw std::runtime_error("rewardPointer: the zones leave a gap at " + std::to_string(reached));
        // A zone may lie inside an earlier one: after 0 to 0.8, a zone from 0.2 to 0.5 must not
        // pull the mark back to 0.5, or a next zone starting at 0.8 would look like a gap.
        reached = std::max(reached, z.to);
    }
    if (sorted.empty() || reached < 1.f) throw std::runtime_error("rewardPointer: the zones must reach 1");
    return r;
}

}  // namespace

std::optional<ContentData> LoadContentData(const std::string& assetsDir, std::string* error) {
    ContentData data;
    std::string gamePath = assetsDir + "/game.json";
    auto game = Json::ReadFile(gamePath, error);
    if (!game) return std::nullopt;
    // Missing keys, wrong types and the range checks below all throw types derived from
    // std::exception, so the single handler can put the file's path before each message.
    try {
        const json& currency = game->at("currency");
        data.levelRewardMin = currency.at("levelReward").at(0).get<int>();
        data.levelRewardMax = currency.at("levelReward").at(1).get<int>();
        data.goldIcon = currency.at("goldIcon").get<std::string>();
        data.gemsIcon = currency.at("gemsIcon").get<std::string>();
        data.rewardPointer = ToRewardPointer(game->at("rewardPointer"));
        const json& curtain = game->at("loadingCurtain");
        data.curtainHideSeconds = curtain.at("hideSeconds").get<float>();
        data.loaderTurnSeconds = curtain.at("loaderTurnSeconds").get<float>();
        data.curtainColor = ToColor(curtain.at("color"));
        const json& camera = game->at("mainCamera");
        data.cameraPosition = ToVector3(camera.at("position"));
        data.cameraEulerAngles = ToVector3(camera.at("eulerAngles"));
        data.cameraFieldOfView = camera.at("fieldOfView").get<float>();
        const json& screen = game->at("screen");
        const float aspectWidth = screen.at("aspect").at(0).get<float>();
        const float aspectHeight = screen.at("aspect").at(1).get<float>();
        // Checked before the division below, which needs a height other than 0. Sides of 16 and 9
        // give an aspect of about 1.78.
        if (!(aspectWidth > 0.f && aspectHeight > 0.f))
            throw std::out_of_range("screen.aspect: both sides must be above 0");
        data.screenAspect = aspectWidth / aspectHeight;
        data.backdropBrightness = screen.at("backdropBrightness").get<float>();
        // Written as a negated range test so that a NaN, which fails every comparison, would be
        // rejected too.
        if (!(data.backdropBrightness >= 0.f && data.backdropBrightness <= 1.f))
            throw std::out_of_range("screen.backdropBrightness: must be from 0 to 1");
        const json& render = game->at("render");
        data.skyTop = ToColor(render.at("skyTop"));
        data.skyHorizon = ToColor(render.at("skyHorizon"));
        data.skyBottom = ToColor(render.at("skyBottom"));
        data.fogStart = render.at("fogStart").get<float>();
        data.fogEnd = render.at("fogEnd").get<float>();
        data.lightEulerAngles = ToVector3(render.at("lightEulerAngles"));
        data.lightColor = ToColor(render.at("lightColor"));
        data.lightIntensity = render.at("lightIntensity").get<float>();
        data.ambient = ToColor(render.at("ambient"));
    } catch (const std::exception& e) {
        *error = gamePath + ": " + e.what();
        return std::nullopt;
    }
    // From here on each loader gets the error string directly, so a failure is passed on without
    // adding anything to the message.
    auto levels = LoadLevelsData(assetsDir, error);
    if (!levels) return std::nullopt;
    data.startingLevels = std::move(levels->starting);
    data.randomLevels = std::move(levels->random);
    auto rig = LoadCameraRigData(assetsDir, error);
    if (!rig) return std::nullopt;
    data.cameraRig = *rig;
    auto grid = LoadGridData(assetsDir + "/grid.json", error);
    if (!grid) return std::nullopt;
    data.grid = std::move(*grid);
    auto catalogue = LoadCatalogueData(assetsDir + "/parts.json", error);
    if (!catalogue) return std::nullopt;
    data.catalogue = std::move(*catalogue);
    auto robot = LoadRobotData(assetsDir + "/robot.json", error);
    if (!robot) return std::nullopt;
    data.robot = *robot;
    auto effects = LoadEffectsData(assetsDir + "/effects.json", error);
    if (!effects) return std::nullopt;
    data.effects = std::move(*effects);
    auto leaderboard = LoadLeaderboardData(assetsDir, error);
    if (!leaderboard) return std::nullopt;
    data.leaderboard = std::move(*leaderboard);
    auto sounds = LoadSoundData(assetsDir, error);
    if (!sounds) return std::nullopt;
    data.sounds = *sounds;
    return data;
}

}  // namespace Content
