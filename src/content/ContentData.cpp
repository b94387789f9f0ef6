#include "ContentData.h"

#include "JsonReading.h"

namespace Content {
namespace {

using nlohmann::json;

using Json::ToColor;
using Json::ToVector3;

}  // namespace

std::string DefaultAssetsDir() {
    return TUMBLEBOT_ASSETS_DIR;
}

std::optional<ContentData> LoadContentData(const std::string& assetsDir, std::string* error) {
    ContentData data;
    std::string gamePath = assetsDir + "/game.json";
    auto game = Json::ReadFile(gamePath, error);
    if (!game) return std::nullopt;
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
    } catch (const std::exception& e) {
        *error = gamePath + ": " + e.what();
        return std::nullopt;
    }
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
    return data;
}

}  // namespace Content
