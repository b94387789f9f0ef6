/*
 * Turns the engine's raw touch and mouse state into one set of pointer flags per frame. Update
 * first asks IsBlocked whether input counts, then clears and refills the flags, refreshes the
 * mouse delta and last looks for a swipe, which needs both the held flag and that delta. The same
 * blocker test also switches the UI event system on or off. Nothing runs until SetEventSystem has
 * been called, and a delayed switch-on runs as a routine whose handle is kept so that it can be
 * stopped.
 */
#include "Services/InputController/InputController.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

InputController::InputController() {
    UseCallbacks(Engine::kUpdate);
    // Clearing a vector keeps its capacity, so frames with up to 16 hits need no allocation.
    uiHits.reserve(16);
}

// A copy keeps the settings; the event system, the blockers and the frame state belong to the running game.
InputController::InputController(const InputController& other)
    : Engine::Component(other), swipeSensetivity(other.swipeSensetivity) {
    uiHits.reserve(16);
}

void InputController::Update() {
    if (!isInitialized) return;
    const Engine::Input& input = Engine::Input::State();

    // While blocked the flags keep the values of the last unblocked frame, swipe included.
    const bool blocked = IsBlocked();
    if (!blocked) {
        ResetFlags();
        DetectInput(input);
    }

    // Tracked in blocked frames too; otherwise the first delta after a block would cover the whole
    // blocked stretch and could pass for a swipe.
    Engine::Vector2 mouse = input.MousePosition();
    mouseDeltaPosition = {mouse.x - lastMousePosition.x, mouse.y - lastMousePosition.y};
    lastMousePosition = {mouse.x, mouse.y, 0.f};

    // Must follow the delta update above, or a mouse swipe would be judged by the previous frame's
    // movement.
    if (!blocked) DetectSwipe();
}

void InputController::ResetFlags() {
    // Looks at the previous frame's held flag, so it must come before the wipe. The mark therefore
    // survives the frame of the release and is cleared in the frame after it.
    if (!flags.pointerHeld) isSwipePerformed = false;
    flags = {};
}

void InputController::SetPointerDown() {
    flags.pointerDown = true;
    if (IsPointerOverUIObject())
        flags.pointerDownOnUI = true;
    else
        flags.pointerDownOnScene = true;
}

void InputController::SetPointerUp() {
    flags.pointerUp = true;
    if (IsPointerOverUIObject())
        flags.pointerUpOnUI = true;
    else
        flags.pointerUpOnScene = true;
}

// At most one of down, held and up a frame; the first touch wins over the mouse.
void InputController::DetectInput(const Engine::Input& input) {
    if (input.TouchCount() > 0) {
        switch (input.GetTouch(0).phase) {
            case Engine::TouchPhase::Began:
                SetPointerDown();
                break;
            case Engine::TouchPhase::Ended:
                SetPointerUp();
                break;
            case Engine::TouchPhase::Moved:
            case Engine::TouchPhase::Stationary:
            case Engine::TouchPhase::Canceled: {
                flags.touchHeld = flags.pointerHeld = true;
                bool onUI = IsPointerOverUIObject();
                flags.touchHeldOnUI = flags.pointerHeldOnUI = onUI;
                flags.touchHeldOnScene = flags.pointerHeldOnScene = !onUI;
                break;
            }
        }
        // The mouse is not looked at while a touch exists, so the mouse flags stay false.
        return;
    }
    // Press first: a press and a release within one frame report only the press.
    if (input.GetMouseButtonDown()) {
        SetPointerDown();
    } else if (input.GetMouseButton()) {
        flags.mouseHeld = flags.pointerHeld = true;
        bool onUI = IsPointerOverUIObject();
        flags.mouseHeldOnUI = flags.pointerHeldOnUI = onUI;
        flags.mouseHeldOnScene = flags.pointerHeldOnScene = !onUI;
    } else if (input.GetMouseButtonUp()) {
        SetPointerUp();
    }
}

void InputController::DetectSwipe() {
    // One swipe per press: once reported, further movement is ignored until ResetFlags clears the
    // mark. The frame of the press itself cannot swipe, because it sets the down flag and not the
    // held flag.
    if (isSwipePerformed || !flags.pointerHeld) return;
    // Compares squares to avoid a square root. With the default 10 the limit is 100: a move of (6,
    // 8) gives exactly 100 and is no swipe, while (8, 8) gives 128 and is one.
    if (PointerDeltaPosition().SqrMagnitude() <= swipeSensetivity * swipeSensetivity) return;
    if (flags.pointerHeldOnScene)
        flags.swipeOnScene = true;
    else if (flags.pointerHeldOnUI)
        flags.swipeOnUI = true;
    flags.swipe = true;
    isSwipePerformed = true;
}

bool InputController::IsPointerOverUIObject() const {
    const Engine::EventSystem* es = eventSystem.Get();
    Engine::Vector3 p = PointerPosition();
    // Without a live event system the answer is false, so the pointer counts as being over the
    // scene.
    return es && es->IsPointerOverUI({p.x, p.y});
}

bool InputController::IsBlocked() {
    // No blockers means no restriction, so the event system is switched on if it was off.
    if (blockers.empty()) {
        EnableEventSystem();
        return false;
    }
    // Last frame's hits must go first. If the event system is gone, the list then stays empty and
    // input counts as blocked.
    uiHits.clear();
    if (const Engine::EventSystem* es = eventSystem.Get()) {
        Engine::Vector3 p = PointerPosition();
        es->RaycastAll({p.x, p.y}, uiHits);
    }
    for (Engine::GameObject* hit : uiHits) {
        for (const auto& blocker : blockers) {
            const Engine::RectTransform* b = blocker.Get();
            // The hit must be the blocker's own object, but it may be anywhere in the hit list,
            // not just first. Blockers that no longer exist are skipped.
            if (b && b->gameObject() == hit) {
                EnableEventSystem();
                return false;
            }
        }
    }
    DisableEventSystem();
    return true;
}

Engine::Vector3 InputController::PointerPosition() const {
    // Reads the engine's state directly rather than the flags, so the position stays current while
    // input is blocked.
    const Engine::Input& input = Engine::Input::State();
    Engine::Vector2 p = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    return {p.x, p.y, 0.f};
}

Engine::Vector3 InputController::PointerPressPosition() const {
    const Engine::Input& input = Engine::Input::State();
    Engine::Vector2 p = input.TouchCount() > 0 ? input.GetTouch(0).pressPosition : input.MousePressPosition();
    return {p.x, p.y, 0.f};
}

// The screen here is the game's area of the window: a portrait column in a wide window.
Engine::Vector2 InputController::PointerNormalizedPosition() const {
    const Engine::Rect area = Engine::Screen::GameRect();
    Engine::Vector3 p = PointerPosition();
    // An area without size would divide by zero, so 1 stands in for a missing width or height.
    float w = area.width > 0.f ? area.width : 1.f;
    float h = area.height > 0.f ? area.height : 1.f;
    // Measured from the area's corner and not clamped. With an area starting at x = 400 and 600
    // wide, a pointer at 700 gives 0.5 and one at 340 gives -0.1.
    return {(p.x - area.x) / w, (p.y - area.y) / h};
}

Engine::Vector2 InputController::PointerDeltaPosition() const {
    const Engine::Input& input = Engine::Input::State();
    return input.TouchCount() > 0 ? input.GetTouch(0).deltaPosition : mouseDeltaPosition;
}

Engine::Vector2 InputController::PointerNoralizedDeltaPosition() const {
    const Engine::Rect area = Engine::Screen::GameRect();
    Engine::Vector2 d = PointerDeltaPosition();
    float w = area.width > 0.f ? area.width : 1.f;
    float h = area.height > 0.f ? area.height : 1.f;
    // The height cancels out, leaving d.y / w. In a 1080 by 1920 area, 108 pixels up gives 0.05625
    // * 1.7778 = 0.1, the same as 108 pixels sideways, so directions and angles are not distorted.
    return {d.x / w, d.y / h * (h / w)};
}

void InputController::AddBlocker(Engine::RectTransform* blocker) {
    blockers.emplace_back(blocker);
}

void InputController::SetBlocker(Engine::RectTransform* blocker) {
    blockers.clear();
    blockers.emplace_back(blocker);
}

// Lets Update start working, even when given null.
void InputController::SetEventSystem(Engine::EventSystem* eventSystem_) {
    eventSystem = Engine::Weak<Engine::EventSystem>(eventSystem_);
    isInitialized = true;
    // Measure the first mouse delta from where the mouse is now, not from the corner of the screen.
    Engine::Vector2 mouse = Engine::Input::State().MousePosition();
    lastMousePosition = {mouse.x, mouse.y, 0.f};
}

void InputController::StopPendingEnable() {
    if (pendingEnable)
        if (auto* routines = Engine::RoutineScheduler::Current()) routines->Stop(pendingEnable);
    // The handle is dropped even when there is no scheduler to stop the routine with.
    pendingEnable = {};
}

void InputController::DisableEventSystem() {
    // An explicit switch-off overrides a delayed switch-on that is still waiting.
    StopPendingEnable();
    Engine::EventSystem* es = eventSystem.Get();
    if (es && es->enabled()) es->SetEnabled(false);
}

void InputController::EnableEventSystem() {
    Engine::EventSystem* es = eventSystem.Get();
    // Called in each unblocked frame, so it leaves early when there is nothing to switch.
    if (!es || es->enabled()) return;
    StopPendingEnable();
    es->SetEnabled(true);
}

void InputController::EnableEventSystem(float delay) {
    Engine::EventSystem* es = eventSystem.Get();
    if (!es || es->enabled()) return;
    // A newer delay replaces the one still waiting, so at most one switch-on is pending.
    StopPendingEnable();
    auto* routines = Engine::RoutineScheduler::Current();
    // With no delay, or no scheduler to wait with, the switch happens at once.
    if (delay <= 0.f || !routines) {
        EnableEventSystem();
        return;
    }
    pendingEnable = routines->Start(EnableAfter(delay), this);
}

Engine::Routine InputController::EnableAfter(float delay) {
    co_await Engine::WaitForSecondsRealtime{delay};
    // Cleared first because EnableEventSystem stops the pending routine, which at this point is
    // the very one running.
    pendingEnable = {};
    EnableEventSystem();
}

Engine::Vector3 InputController::ScreenToLocalCameraPosition(const Engine::Vector3& screenPoint,
                                                             float zDistance,
                                                             const Engine::Camera& camera) const {
    // The screen point's own z is ignored; zDistance takes its place as the depth.
    Engine::Vector3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, zDistance});
    const Engine::Transform* t = camera.transform();
    // A camera without a transform has no local space, so the world point is returned as it is.
    return t ? t->InverseTransformPoint(world) : world;
}

}  // namespace Vorplex
