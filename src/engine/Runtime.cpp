/*
 * Runs the frame loop and owns the modules it drives. Frame advances the clock, raises input, runs
 * as many fixed steps as the elapsed time covers, then goes once through update, drawing,
 * destruction and scene loads. Other engine parts join in through the events raised between those
 * stages.
 */
#include "engine/Runtime.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {
Runtime* current = nullptr;
}

Runtime::Runtime()
    : lifecycle_(std::make_unique<Lifecycle>()),
      routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      scenes_(std::make_unique<SceneManager>()) {
    current = this;
    Time::Reset();
    RoutineScheduler* routines = routines_.get();
    // The hook holds a plain pointer to the scheduler, so the destructor clears it before the
    // scheduler goes.
    lifecycle_->onOwnerStopped = [routines](const Object* owner) { routines->StopAllOwnedBy(owner); };
}

Runtime::~Runtime() {
    scenes_->UnloadAll();
    routines_->StopAll();
    lifecycle_->onOwnerStopped = nullptr;
    scenes_.reset();
    tweens_.reset();
    routines_.reset();
    lifecycle_.reset();
    // A runtime created later may have taken the place already; then it stays current.
    if (current == this) current = nullptr;
}

Runtime* Runtime::Current() {
    return current;
}

void Runtime::Frame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    OnInput.Raise();

    // Fixed steps in scaled time, so a paused game also pauses its physics.
    fixedAccumulator_ += Time::DeltaTime();
    const float step = Time::FixedDeltaTime();
    Time::SetInFixedStep(true);
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01.
    while (fixedAccumulator_ >= step) {
        lifecycle_->RunPendingStarts();
        lifecycle_->RunFixedUpdate();
        OnPhysicsStep.Raise();
        fixedAccumulator_ -= step;
    }
    Time::SetInFixedStep(false);

    lifecycle_->RunPendingStarts();
    lifecycle_->RunUpdate();
    routines_->Tick();
    tweens_->Update();
    // Components created during update, routines or tweens get their start before late update.
    lifecycle_->RunPendingStarts();
    lifecycle_->RunLateUpdate();
    OnAfterUpdate.Raise();
    OnCameraRig.Raise();
    OnLayout.Raise();
    OnRender.Raise();
    lifecycle_->RunDestruction();
    scenes_->CompletePendingLoads();
    OnEndOfFrame.Raise();
}

void Runtime::SetApplicationFocus(bool hasFocus) {
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    lifecycle_->DeliverFocus(hasFocus);
    OnFocusChanged.Raise(hasFocus);
}

void Runtime::LeaveApplication() {
    hasFocus_ = false;
    lifecycle_->DeliverFocus(false);
    OnFocusChanged.Raise(false);
}

}  // namespace Engine
