/*
 * Converts points between world, viewport and window pixels, and builds the matching view and
 * projection matrices. The conversions and the projection share TanHalfVerticalFov and aspect, so
 * picking agrees with what is drawn. Cameras enter a shared list when enabled and leave it when
 * disabled or destroyed; Main and AllCameras read that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kMinDepth = 1e-6f;  // keeps a point in the camera's own plane finite

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Does nothing for a camera that isn't listed, so disabling and then destroying one is fine.
void Unlist(Camera* camera) {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

// Without this, a camera destroyed while enabled would leave a dangling pointer in the list.
Camera::~Camera() {
    Unlist(this);
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    Unlist(this);
}

Camera* Camera::Main() {
    for (Camera* c : Enabled())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// The span views the list itself, so enabling or disabling a camera while walking it can
// invalidate it.
std::span<Camera* const> Camera::AllCameras() {
    return Enabled();
}

float Camera::aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.f;
}

// With fitAspect 0.6 and an aspect of 0.5 the tangent grows by 1.2; times 0.5 that is 0.6 t, the
// same half width as at the reference shape.
float Camera::TanHalfVerticalFov() const {
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float a = aspect();
    return fitAspect > 0.f && a > 0.f && a < fitAspect ? t * fitAspect / a : t;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform* t = transform();
    Vector3 local = t ? t->rotation().Inverse() * (position - t->position()) : position;
    float depth = local.z;
    // Only the divisor is clamped, keeping its sign; the z returned is the true depth, negative
    // behind the camera.
    if (std::fabs(depth) < kMinDepth) depth = depth < 0.f ? -kMinDepth : kMinDepth;
    float halfHeight = depth * TanHalfVerticalFov();
    float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    float halfHeight = position.z * TanHalfVerticalFov();
    float halfWidth = halfHeight * aspect();
    Vector3 local{(position.x - 0.5f) * 2.f * halfWidth, (position.y - 0.5f) * 2.f * halfHeight, position.z};
    const Transform* t = transform();
    return t ? t->position() + t->rotation() * local : local;
}

// With pixelX = 100 and pixelWidth = 540, x = 0.5 lands on pixel 370.
Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    return {static_cast<float>(pixelX) + position.x * static_cast<float>(pixelWidth),
            static_cast<float>(pixelY) + position.y * static_cast<float>(pixelHeight), position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.f;
    float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.f;
    return {(position.x - static_cast<float>(pixelX)) / w, (position.y - static_cast<float>(pixelY)) / h,
            position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// The direction runs from the eye through the near-plane point, so the ray starts at the near
// plane and not at the camera.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    const Transform* t = transform();
    Vector3 eye = t ? t->position() : Vector3::Zero();
    return Ray(onNear, onNear - eye);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    return t ? Matrix4x4::View(t->position(), t->rotation()) : Matrix4x4::Identity();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // Turns the widened tangent back into degrees, so fitAspect affects the projection as it does
    // the point conversions.
    const float shown = 2.f * std::atan(TanHalfVerticalFov()) / kDegToRad;
    return Matrix4x4::Perspective(shown, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace Engine
