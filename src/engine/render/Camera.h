#pragma once

#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// A perspective camera looking along its transform's forward (+z) with its transform's up.
// Viewport points run 0..1 across the view from the bottom-left corner; screen points are pixels, also
// from the bottom-left. In both, z is the distance in front of the camera along its view direction.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // The narrowest width:height the view is framed for (0: none). In a narrower view the vertical field
    // widens so that what this shape shows from side to side stays in view.
    float fitAspect = 0.f;
    // The camera's rectangle of the window in pixels from the bottom left; the front-end keeps it on the
    // game's area of the window. Screen points are window pixels, so they carry the rectangle's offset.
    int pixelX = 0;
    int pixelY = 0;
    int pixelWidth = 540;
    int pixelHeight = 960;

    float aspect() const;
    // tan of half the vertical field actually shown (fieldOfView, widened by fitAspect).
    float TanHalfVerticalFov() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the given point; z of the input is ignored.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    // World to camera space (x right, y up, z forward), from the transform's position and rotation.
    Matrix4x4 WorldToCameraMatrix() const;
    // Camera space to OpenGL clip space for the current aspect and clip planes.
    Matrix4x4 ProjectionMatrix() const;

    // The first enabled camera on an object tagged "MainCamera", or none.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static std::span<Camera* const> AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
