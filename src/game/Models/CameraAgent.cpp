/*
 * Turns a pointer position into a world point by taking the camera's ray through it and
 * intersecting that with a plane. Without a camera the ray is a default one.
 */
#include "Models/CameraAgent.h"

#include <cmath>
#include <limits>

namespace Vorplex {

void CameraAgent::Awake() {
    camera = Engine::Weak<Engine::Camera>(GetComponent<Engine::Camera>());
}

Engine::Camera* CameraAgent::Camera() const {
    if (Engine::Camera* found = camera.Get()) return found;
    // Not awake yet (a detached template): look it up directly.
    return GetComponent<Engine::Camera>();
}

Engine::Ray CameraAgent::GetScreenPointerRay(const Engine::Vector3& pointerPosition) const {
    const Engine::Camera* c = Camera();
    return c ? c->ScreenPointToRay(pointerPosition) : Engine::Ray{};
}

Engine::Vector3 CameraAgent::GetPlanePoint(const Plane& plane, const Engine::Vector3& pointerPosition) const {
    Engine::Ray ray = GetScreenPointerRay(pointerPosition);
    float d = Engine::Vector3::Dot(ray.direction, plane.normal);
    constexpr float kTiny = 8.f * std::numeric_limits<float>::denorm_min();
    if (std::fabs(d) < std::fmax(0.000001f * std::fabs(d), kTiny)) return {};
    // Solves Dot(origin + t * direction, normal) + distance = 0. From 10 above the ground, looking
    // straight down gives t = 10, a hit; straight up gives t = -10, mirrored to height 20; from
    // 0.5 up, t = -0.5 yields zero.
    float t = (-Engine::Vector3::Dot(ray.origin, plane.normal) - plane.distance) / d;
    if (t > 0.f) return ray.GetPoint(t);
    if (t < -1.f) return ray.GetPoint(-t);
    return {};
}

Engine::Vector3 CameraAgent::GetGroundPlanePoint(const Engine::Vector3& pointerPosition) const {
    return GetPlanePoint(Plane{Engine::Vector3::Up(), 0.f}, pointerPosition);
}

}  // namespace Vorplex
