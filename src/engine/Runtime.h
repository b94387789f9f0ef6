#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"

namespace Engine {

class Lifecycle;
class SceneManager;
class RoutineScheduler;
class TweenManager;

// The engine's frame loop and the owner of its per-run modules. One runtime is current at a time; the
// front-ends (window or headless) call Frame once per frame.
//
// Frame order: input -> fixed steps (fixed update, physics step and contacts) -> update -> routines ->
// tweens -> late update -> camera rig -> UI layout -> render -> end-of-frame destruction -> scene loads.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    static Runtime* Current();

    void Frame(float unscaledSeconds);

    // Application focus changes reach the opted-in components first, then OnFocusChanged.
    void SetApplicationFocus(bool hasFocus);
    // Leaving the app: a focus loss delivered whatever the focus was, even if it was lost already, so
    // that what is in memory now is saved on every way out.
    void LeaveApplication();
    bool HasFocus() const { return hasFocus_; }
    Event<bool> OnFocusChanged;

    // Points in the frame where engine modules plug in (input, physics, camera rig, UI, render...).
    Event<> OnInput;
    Event<> OnPhysicsStep;  // once per fixed step, after FixedUpdate
    Event<> OnAfterUpdate;  // after late update: platform services that tick once a frame
    Event<> OnCameraRig;
    Event<> OnLayout;
    Event<> OnRender;
    Event<> OnEndOfFrame;  // after destruction and scene loads: the frame is complete

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    SceneManager& Scenes() { return *scenes_; }
    Lifecycle& Components() { return *lifecycle_; }
    RoutineScheduler& Routines() { return *routines_; }
    TweenManager& Tweens() { return *tweens_; }

private:
    // Declared so that scenes go first on teardown, while components can still reach the rest.
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    float fixedAccumulator_ = 0.f;
    bool hasFocus_ = true;
    bool quitRequested_ = false;
};

}  // namespace Engine
