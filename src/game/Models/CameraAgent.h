#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// The points p with Dot(normal, p) + distance = 0; normal is unit length.
struct Plane {
    Engine::Vector3 normal = Engine::Vector3::Up();
    float distance = 0.f;
};

// What depth information the camera is asked to render alongside the image.
enum class DepthTextureMode { None, Depth, DepthNormals };

// Sits on the main camera: the game's access to it, and the screen-to-world conversions for picking on
// the grid.
class CameraAgent : public Engine::Component {
    ENGINE_COMPONENT(CameraAgent)

    CameraAgent() = default;
    CameraAgent(const CameraAgent& other)
        : Engine::Component(other), depthTextureMode(other.depthTextureMode) {}

    // Scene data. The engine's camera has no depth texture yet; the setting is kept for when it does.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The engine camera on the same object, found once when the agent wakes.
    Engine::Camera* Camera() const;

    // The camera's ray through a screen point (pixels, origin bottom-left; z is ignored).
    Engine::Ray GetScreenPointerRay(const Engine::Vector3& pointerPosition) const;
    // Where the pointer's ray meets the plane. A plane behind the camera (beyond one unit along the ray
    // backwards) gives the mirrored point in front; a parallel ray, or a plane just behind, gives zero.
    Engine::Vector3 GetPlanePoint(const Plane& plane, const Engine::Vector3& pointerPosition) const;
    // The same against the horizontal plane through the world origin.
    Engine::Vector3 GetGroundPlanePoint(const Engine::Vector3& pointerPosition) const;

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::Camera> camera;
};

}  // namespace Vorplex
