#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// A virtual camera of the camera rig: a pose the real camera can be driven to. It sits on its own object
// and moves that object: towards its follow target (plus an offset, backed off along its view by the
// follow distance, damped per world axis) and turned towards its look-at target. Without targets it keeps
// the pose it was given. The rig's driver on the real camera shows the enabled one of highest priority.
//
// Switching it off and on makes its next update place it on its target at once, without damping.
class RigCamera : public Component {
    ENGINE_COMPONENT(RigCamera)

    RigCamera() = default;
    RigCamera(const RigCamera& other);
    ~RigCamera() override;

    int priority = 0;
    // World space, so a tumbling target does not spin the camera with it.
    Vector3 followOffset;
    // How far the camera stands back from the offset point, along its own view direction.
    float followDistance = 0.f;
    // Per world axis, the time constant in seconds of the follow: each `damping` seconds the distance left
    // to the target shrinks by a factor e. Zero follows rigidly.
    Vector3 damping;
    // Vertical field of view the real camera takes while this camera is shown, in degrees.
    float fieldOfView = 60.f;

    Transform* Follow() const;
    void SetFollow(Transform* target);
    Transform* LookAt() const;
    void SetLookAt(Transform* target);

    // Where the follow would put the camera now, or its own position without a follow target.
    Vector3 DesiredPosition() const;

    // Moves the camera for this frame; the rig calls it once a frame (repeated calls in one frame do
    // nothing). deltaTime drives the damping.
    void UpdatePose(float deltaTime);

    // Enabled rig cameras in the order they were enabled.
    static std::span<RigCamera* const> AllEnabled();
    // The enabled camera of highest priority; of equals, the one enabled last. None when none is enabled.
    static RigCamera* Highest();

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Weak<GameObject> follow_;
    Weak<GameObject> lookAt_;
    bool snapNext_ = true;
    std::uint64_t updatedFrame_ = ~std::uint64_t{0};
};

}  // namespace Engine
