/*
 * Drives the object it sits on, and its Camera if there is one, to the pose of the
 * highest-priority rig camera. Enabling subscribes Step to the current runtime's rig event;
 * disabling or destruction unsubscribes it. Step updates the rig cameras first, then picks one,
 * starts a blend if the choice changed, and writes the resulting pose and field of view.
 */
#include "engine/platform/CameraRig/CameraRigDriver.h"

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Copies the settings alone; the subscription and blend state start fresh.
CameraRigDriver::CameraRigDriver(const CameraRigDriver& other)
    : Component(other), blendSeconds(other.blendSeconds), blendEase(other.blendEase) {}

CameraRigDriver::~CameraRigDriver() {
    Unsubscribe();
}

void CameraRigDriver::OnEnable() {
    runtime_ = Runtime::Current();
    if (runtime_) token_ = runtime_->OnCameraRig.Subscribe([this] { Step(); });
}

void CameraRigDriver::OnDisable() {
    Unsubscribe();
}

void CameraRigDriver::Unsubscribe() {
    // runtime_ is followed only while it is still the current runtime, as the one subscribed to
    // may have gone.
    if (runtime_ && runtime_ == Runtime::Current()) runtime_->OnCameraRig.Unsubscribe(token_);
    runtime_ = nullptr;
    token_ = 0;
}

void CameraRigDriver::Step() {
    Transform* self = transform();
    if (!self) return;
    Camera* lens = GetComponent<Camera>();

    for (RigCamera* c : RigCamera::AllEnabled()) c->UpdatePose(Time::DeltaTime());

    RigCamera* best = RigCamera::Highest();
    if (!best) {
        // Nothing to show: the camera stays where it is.
        live_.Reset();
        blending_ = false;
        return;
    }
    if (best != live_.Get()) {
        if (hadLive_ && blendSeconds > 0.f) {
            // Starts from the real camera's present pose, so a change in the middle of a blend
            // carries on without a jump.
            fromPosition_ = self->position();
            fromRotation_ = self->rotation();
            fromFieldOfView_ = lens ? lens->fieldOfView : best->fieldOfView;
            blendElapsed_ = 0.f;
            blendDuration_ = blendSeconds;
            blending_ = true;
        } else {
            // The first camera shown is a cut.
            blending_ = false;
        }
        live_ = Weak<RigCamera>(best);
        hadLive_ = true;
    }

    const Transform& target = *best->transform();
    Vector3 position = target.position();
    Quaternion rotation = target.rotation();
    float fieldOfView = best->fieldOfView;
    if (blending_) {
        blendElapsed_ += Time::UnscaledDeltaTime();
        // Half a second into a 2 second blend, 0.25 goes into the ease. The end pose is read anew
        // each frame, so the blend tracks a moving rig camera.
        float t = EvaluateEase(blendEase, blendElapsed_ / blendDuration_);
        position = Vector3::Lerp(fromPosition_, position, t);
        rotation = Quaternion::Slerp(fromRotation_, rotation, t);
        fieldOfView = fromFieldOfView_ + (fieldOfView - fromFieldOfView_) * t;
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    self->SetPositionAndRotation(position, rotation);
    if (lens) lens->fieldOfView = fieldOfView;
}

}  // namespace Engine
