#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Content {

// One virtual camera of the rig: its starting pose and how it follows its target.
struct VirtualCameraData {
    Engine::Vector3 position;
    Engine::Vector3 eulerAngles;
    int priority = 4;
    Engine::Vector3 followOffset;
    float followDistance = 0.f;
    Engine::Vector3 damping;
    float fieldOfView = 60.f;
};

// The three virtual cameras of the main scene, as read from cameras.json.
struct CameraRigData {
    VirtualCameraData grid;
    VirtualCameraData run;
    VirtualCameraData finish;
    // How long the real camera takes to move from one virtual camera to the next.
    float blendSeconds = 2.f;
};

// Reads cameras.json from `assetsDir`; on a missing or malformed file, nothing and a message naming the
// file and the problem.
std::optional<CameraRigData> LoadCameraRigData(const std::string& assetsDir, std::string* error);

// Puts the grid, run and finish virtual cameras into the main scene as roots, in that order, so that they
// start (and register with the camera manager as 0, 1, 2) in that order, and the rig's driver on the main
// camera.
void AddCameraRig(Engine::Scene& mainScene, Engine::GameObject& mainCamera, const CameraRigData& data);

}  // namespace Content
