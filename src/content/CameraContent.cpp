/*
 * Reads the camera rig's settings from JSON and turns them into scene objects. LoadCameraRigData
 * parses the file into plain data, and AddCameraRig later builds one root object per virtual
 * camera and sets the blend time on the main camera's driver. The two steps share only
 * CameraRigData, so a bad file is reported before the scene is touched.
 */
#include "CameraContent.h"

#include "JsonReading.h"

#include "Models/VirtualCamera.h"
#include "engine/platform/CameraRig/CameraRigDriver.h"
#include "engine/platform/CameraRig/RigCamera.h"

namespace Content {
namespace {

using nlohmann::json;

using Json::ToVector3;

// Every key is required: at() throws on a missing one, and LoadCameraRigData turns that into its
// error message. The struct's defaults therefore never stand in for a missing value.
VirtualCameraData ToVirtualCamera(const json& j) {
    VirtualCameraData c;
    c.position = ToVector3(j.at("position"));
    c.eulerAngles = ToVector3(j.at("eulerAngles"));
    c.priority = j.at("priority").get<int>();
    c.followOffset = ToVector3(j.at("followOffset"));
    c.followDistance = j.at("followDistance").get<float>();
    c.damping = ToVector3(j.at("damping"));
    c.fieldOfView = j.at("fieldOfView").get<float>();
    return c;
}

// The object is fully set up, with its VirtualCamera pointing at the RigCamera beside it, before
// the scene takes ownership of it.
void AddVirtualCamera(Engine::Scene& scene, const char* name, const VirtualCameraData& data) {
    auto object = Engine::GameObject::Create(name);
    object->transform().SetLocalPosition(data.position);
    object->transform().SetLocalEulerAngles(data.eulerAngles);
    auto* rig = object->AddComponent<Engine::RigCamera>();
    rig->priority = data.priority;
    rig->followOffset = data.followOffset;
    rig->followDistance = data.followDistance;
    rig->damping = data.damping;
    rig->fieldOfView = data.fieldOfView;
    object->AddComponent<Vorplex::VirtualCamera>()->rigCamera = rig;
    scene.AddRootObject(std::move(object));
}

}  // namespace

std::optional<CameraRigData> LoadCameraRigData(const std::string& assetsDir, std::string* error) {
    const std::string path = assetsDir + "/cameras.json";
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        const json& root = *file;
        CameraRigData data;
        data.blendSeconds = root.at("blendSeconds").get<float>();
        const json& cameras = root.at("virtualCameras");
        data.grid = ToVirtualCamera(cameras.at("grid"));
        data.run = ToVirtualCamera(cameras.at("run"));
        data.finish = ToVirtualCamera(cameras.at("finish"));
        return data;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        // Data filled in before the failure is dropped with the local, so the caller never sees a
        // half-read rig.
        return std::nullopt;
    }
}

void AddCameraRig(Engine::Scene& mainScene, Engine::GameObject& mainCamera, const CameraRigData& data) {
    // Root order is start order, and start order is the cameras' index in the camera manager.
    AddVirtualCamera(mainScene, "GridVirtualCamera", data.grid);
    AddVirtualCamera(mainScene, "RunVirtualCamera", data.run);
    AddVirtualCamera(mainScene, "FinishVirtualCamera", data.finish);
    // A driver already on the camera is reused, so a second one isn't added and only its blend
    // time changes.
    auto* driver = mainCamera.GetComponent<Engine::CameraRigDriver>();
    if (!driver) driver = mainCamera.AddComponent<Engine::CameraRigDriver>();
    driver->blendSeconds = data.blendSeconds;
}

}  // namespace Content
