#pragma once

#include <vector>

#include "Infrastructure/IService.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace Engine {
class Camera;
class EventSystem;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

// The pointer (first touch, else the mouse) as one set of flags per frame, split by whether the pointer
// is over the user interface or over the scene. Readers must read the flags in the same frame's update.
class IInputController : public IService {
public:
    virtual bool GetPointerDown() const = 0;
    virtual bool GetPointerDownOnUI() const = 0;
    virtual bool GetPointerDownOnScene() const = 0;
    virtual bool GetPointerUp() const = 0;
    virtual bool GetPointerUpOnUI() const = 0;
    virtual bool GetPointerUpOnScene() const = 0;
    virtual bool GetPointerHeld() const = 0;
    virtual bool GetPointerHeldOnUI() const = 0;
    virtual bool GetPointerHeldOnScene() const = 0;
    virtual bool GetTouchHeld() const = 0;
    virtual bool GetTouchHeldOnUI() const = 0;
    virtual bool GetTouchHeldOnScene() const = 0;
    virtual bool GetMouseHeld() const = 0;
    virtual bool GetMouseHeldOnUI() const = 0;
    virtual bool GetMouseHeldOnScene() const = 0;
    virtual bool GetSwipe() const = 0;
    virtual bool GetSwipeOnScene() const = 0;
    virtual bool GetSwipeOnUI() const = 0;
    // A swipe was reported during the current press.
    virtual bool IsSwipePerformed() const = 0;

    // Screen pixels, origin bottom-left, z = 0.
    virtual Engine::Vector3 PointerPosition() const = 0;
    // Where the current press went down (PointerPosition when none is held): a press and a quick move
    // reported in one frame are about what was pressed.
    virtual Engine::Vector3 PointerPressPosition() const = 0;
    // PointerPosition as fractions of the screen's width and height.
    virtual Engine::Vector2 PointerNormalizedPosition() const = 0;
    // Movement since the previous frame, in pixels.
    virtual Engine::Vector2 PointerDeltaPosition() const = 0;
    // PointerDeltaPosition with both axes in screen widths.
    virtual Engine::Vector2 PointerNoralizedDeltaPosition() const = 0;

    // While not empty, input counts only over these rectangles.
    virtual const std::vector<Engine::Weak<Engine::RectTransform>>& Blockers() const = 0;
    virtual void AddBlocker(Engine::RectTransform* blocker) = 0;
    virtual void SetBlocker(Engine::RectTransform* blocker) = 0;
    virtual void RemoveAllBlockers() = 0;

    virtual void SetEventSystem(Engine::EventSystem* eventSystem) = 0;
    virtual void DisableEventSystem() = 0;
    virtual void EnableEventSystem() = 0;
    // Switches the event system back on after `delay` seconds of real time.
    virtual void EnableEventSystem(float delay) = 0;

    // The world point under the screen point (x, y) at zDistance in front of the camera, in the camera's
    // local coordinates.
    virtual Engine::Vector3 ScreenToLocalCameraPosition(const Engine::Vector3& screenPoint, float zDistance,
                                                        const Engine::Camera& camera) const = 0;
};

}  // namespace Vorplex
