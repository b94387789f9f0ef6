#pragma once

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/CameraRig/RigCamera.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Runtime;

// Sits on the real camera and, once a frame after late update (Runtime::OnCameraRig), moves it to the
// enabled rig camera of highest priority. When that camera changes, the real camera blends from where it
// stands to the new one over blendSeconds. The blend runs on unscaled time so that a paused or slowed game
// still finishes its camera moves; the rig cameras' follow damping runs on scaled time, with their targets.
class CameraRigDriver : public Component {
    ENGINE_COMPONENT(CameraRigDriver)

    CameraRigDriver() = default;
    CameraRigDriver(const CameraRigDriver& other);
    ~CameraRigDriver() override;

    float blendSeconds = 2.f;
    Ease blendEase = Ease::InOutCubic;

    // The rig camera being shown (blended to), or none.
    RigCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }

    // One rig step; the runtime calls it every frame while the driver is enabled.
    void Step();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    Weak<RigCamera> live_;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.f;
    float blendDuration_ = 0.f;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
    float fromFieldOfView_ = 60.f;
    Runtime* runtime_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace Engine
