#include "ContentData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Content {
namespace {

using nlohmann::json;

std::optional<json> ReadJson(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

Engine::Vector3 ToVector3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Engine::Color ToColor(const json& j) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::runtime_error("expected [r, g, b], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
}

std::vector<LevelData> ToLevels(const json& list) {
    std::vector<LevelData> levels;
    for (const auto& l : list) {
        levels.push_back({l.at("guid").get<std::string>(), l.at("name").get<std::string>(),
                          ToVector3(l.at("spawnPoint")), ToVector3(l.at("finish"))});
    }
    return levels;
}

}  // namespace

std::string DefaultAssetsDir() {
    return TUMBLEBOT_ASSETS_DIR;
}

std::optional<ContentData> LoadContentData(const std::string& assetsDir, std::string* error) {
    ContentData data;
    std::string gamePath = assetsDir + "/game.json";
    std::string levelsPath = assetsDir + "/levels.json";
    auto game = ReadJson(gamePath, error);
    if (!game) return std::nullopt;
    auto levels = ReadJson(levelsPath, error);
    if (!levels) return std::nullopt;
    std::string current = gamePath;
    try {
        const json& currency = game->at("currency");
        data.levelRewardMin = currency.at("levelReward").at(0).get<int>();
        data.levelRewardMax = currency.at("levelReward").at(1).get<int>();
        data.goldIcon = currency.at("goldIcon").get<std::string>();
        data.gemsIcon = currency.at("gemsIcon").get<std::string>();
        const json& curtain = game->at("loadingCurtain");
        data.curtainHideSeconds = curtain.at("hideSeconds").get<float>();
        data.loaderTurnSeconds = curtain.at("loaderTurnSeconds").get<float>();
        data.curtainColor = ToColor(curtain.at("color"));
        const json& camera = game->at("mainCamera");
        data.cameraPosition = ToVector3(camera.at("position"));
        data.cameraEulerAngles = ToVector3(camera.at("eulerAngles"));
        data.cameraFieldOfView = camera.at("fieldOfView").get<float>();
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
        current = levelsPath;
        data.startingLevels = ToLevels(levels->at("starting"));
        data.randomLevels = ToLevels(levels->at("random"));
    } catch (const std::exception& e) {
        *error = current + ": " + e.what();
        return std::nullopt;
    }
    auto rig = LoadCameraRigData(assetsDir, error);
    if (!rig) return std::nullopt;
    data.cameraRig = *rig;
    return data;
}

}  // namespace Content
