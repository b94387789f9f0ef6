#pragma once

#include "engine/platform/CameraRig/RigCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// One framing of the game (grid, run, finish): the game's handle on a rig camera. It registers with the
// camera manager when it starts, so its index is its start order.
class VirtualCamera : public Engine::Component {
    ENGINE_COMPONENT(VirtualCamera)

    // Set in the scene.
    Engine::RigCamera* rigCamera = nullptr;

    int Priority() const { return rigCamera ? rigCamera->priority : 0; }
    void SetPriority(int priority);
    // What the rig camera follows; none follows nothing.
    Engine::Transform* Target() const { return rigCamera ? rigCamera->Follow() : nullptr; }
    void SetTarget(Engine::Transform* target);
    float FollowDistance() const { return rigCamera ? rigCamera->followDistance : 0.f; }
    void SetFollowDistance(float distance);

    // Puts the rig camera on its target at once instead of moving there smoothly. Without a target it
    // does nothing.
    void SnapToTarget();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
};

}  // namespace Vorplex
