/*
 * Declares the concrete input service as a scene component, so that the engine's update drives it
 * while other code can use it through the interface. The flag getters return stored results and
 * change nothing, whereas pointer positions are worked out from the engine's input state when
 * asked for. The event system and the blockers are held through weak references, so each has to be
 * checked before use.
 */
#pragma once

#include <vector>

#include "Services/InputController/IInputController.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Input;
}

namespace Vorplex {

// Reads the engine's touches and mouse once a frame into the pointer flags. Inert until it is given the
// UI event system; from then on it also owns that event system's switching.
class InputController : public Engine::Component, public IInputController {
    ENGINE_COMPONENT(InputController)

    InputController();
    InputController(const InputController& other);

    // A swipe needs a one-frame movement longer than this, in pixels.
    float swipeSensetivity = 10.f;

    bool GetPointerDown() const override { return flags.pointerDown; }
    bool GetPointerDownOnUI() const override { return flags.pointerDownOnUI; }
    bool GetPointerDownOnScene() const override { return flags.pointerDownOnScene; }
    bool GetPointerUp() const override { return flags.pointerUp; }
    bool GetPointerUpOnUI() const override { return flags.pointerUpOnUI; }
    bool GetPointerUpOnScene() const override { return flags.pointerUpOnScene; }
    bool GetPointerHeld() const override { return flags.pointerHeld; }
    bool GetPointerHeldOnUI() const override { return flags.pointerHeldOnUI; }
    bool GetPointerHeldOnScene() const override { return flags.pointerHeldOnScene; }
    bool GetTouchHeld() const override { return flags.touchHeld; }
    bool GetTouchHeldOnUI() const override { return flags.touchHeldOnUI; }
    bool GetTouchHeldOnScene() const override { return flags.touchHeldOnScene; }
    bool GetMouseHeld() const override { return flags.mouseHeld; }
    bool GetMouseHeldOnUI() const override { return flags.mouseHeldOnUI; }
    bool GetMouseHeldOnScene() const override { return flags.mouseHeldOnScene; }
    bool GetSwipe() const override { return flags.swipe; }
    bool GetSwipeOnScene() const override { return flags.swipeOnScene; }
    bool GetSwipeOnUI() const override { return flags.swipeOnUI; }
    bool IsSwipePerformed() const override { return isSwipePerformed; }

    Engine::Vector3 PointerPosition() const override;
    Engine::Vector3 PointerPressPosition() const override;
    Engine::Vector2 PointerNormalizedPosition() const override;
    Engine::Vector2 PointerDeltaPosition() const override;
    Engine::Vector2 PointerNoralizedDeltaPosition() const override;

    const std::vector<Engine::Weak<Engine::RectTransform>>& Blockers() const override { return blockers; }
    void AddBlocker(Engine::RectTransform* blocker) override;
    void SetBlocker(Engine::RectTransform* blocker) override;
    // An empty list lifts the restriction, and the event system is switched back on at the next
    // update rather than here.
    void RemoveAllBlockers() override { blockers.clear(); }

    void SetEventSystem(Engine::EventSystem* eventSystem_) override;
    void DisableEventSystem() override;
    void EnableEventSystem() override;
    void EnableEventSystem(float delay) override;
    // Null before one is set and after the event system is gone.
    Engine::EventSystem* EventSystem() const { return eventSystem.Get(); }

    Engine::Vector3 ScreenToLocalCameraPosition(const Engine::Vector3& screenPoint, float zDistance,
                                                const Engine::Camera& camera) const override;

protected:
    void Update() override;

private:
    // Whenever a general flag is set, exactly one of its OnUI and OnScene partners is set too. The
    // false defaults make assigning an empty value a full reset, so a new flag needs its default
    // as well.
    struct Flags {
        bool pointerDown = false;
        bool pointerDownOnUI = false;
        bool pointerDownOnScene = false;
        bool pointerUp = false;
        bool pointerUpOnUI = false;
        bool pointerUpOnScene = false;
        bool pointerHeld = false;
        bool pointerHeldOnUI = false;
        bool pointerHeldOnScene = false;
        bool touchHeld = false;
        bool touchHeldOnUI = false;
        bool touchHeldOnScene = false;
        bool mouseHeld = false;
        bool mouseHeldOnUI = false;
        bool mouseHeldOnScene = false;
        bool swipe = false;
        bool swipeOnScene = false;
        bool swipeOnUI = false;
    };

    void ResetFlags();
    void DetectInput(const Engine::Input& input);
    void SetPointerDown();
    void SetPointerUp();
    void DetectSwipe();
    bool IsPointerOverUIObject() const;
    // More than a query: it also switches the event system to match its answer, so Update calls it
    // once and keeps the result.
    bool IsBlocked();
    Engine::Routine EnableAfter(float delay);
    void StopPendingEnable();

    Engine::Weak<Engine::EventSystem> eventSystem;
    std::vector<Engine::Weak<Engine::RectTransform>> blockers;
    // Turned on by SetEventSystem and never turned off, even if the event system goes away later.
    bool isInitialized = false;
    // Where the mouse was at the last update; the next mouse delta is measured from here.
    Engine::Vector3 lastMousePosition;
    // Used for the mouse alone, since a touch brings its own delta.
    Engine::Vector2 mouseDeltaPosition;
    // Kept outside Flags because it has to outlast the per-frame reset and hold for the whole
    // press.
    bool isSwipePerformed = false;
    Flags flags;
    // Reused by the blocker hit test so that a frame allocates nothing.
    std::vector<Engine::GameObject*> uiHits;
    // The delayed switch-on that is still waiting, if any.
    Engine::RoutineHandle pendingEnable;
};

}  // namespace Vorplex
