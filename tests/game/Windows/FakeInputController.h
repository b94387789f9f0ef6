/*
 * Gives tests an input service whose answers they set directly. The four down and up flags and the
 * position are public, and the combined queries are worked out from the flags, so they agree with
 * their parts. Holds, swipes, deltas and blockers give a fixed neutral answer, and the event
 * system calls do nothing. Time plays no part: a flag stays set until the test changes it or calls
 * Clear, so a press left standing reads as a new one on each query.
 */
#pragma once
// An input service whose pointer flags a test sets by hand, one frame at a time.
#include <vector>

#include "Services/InputController/IInputController.h"
#include "engine/ui/RectTransform.h"

namespace WindowsTesting {

class FakeInputController : public Vorplex::IInputController {
public:
    bool downOnUI = false;
    bool downOnScene = false;
    bool upOnUI = false;
    bool upOnScene = false;
    // Screen pixels, origin bottom-left.
    Engine::Vector3 position;

    // Leaves the position alone, so a release can follow a press at the same spot.
    void Clear() { downOnUI = downOnScene = upOnUI = upOnScene = false; }

    bool GetPointerDown() const override { return downOnUI || downOnScene; }
    bool GetPointerDownOnUI() const override { return downOnUI; }
    bool GetPointerDownOnScene() const override { return downOnScene; }
    bool GetPointerUp() const override { return upOnUI || upOnScene; }
    bool GetPointerUpOnUI() const override { return upOnUI; }
    bool GetPointerUpOnScene() const override { return upOnScene; }
    // Stays false even while a down flag is set, so code that waits for a hold does not run on
    // this fake.
    bool GetPointerHeld() const override { return false; }
    bool GetPointerHeldOnUI() const override { return false; }
    bool GetPointerHeldOnScene() const override { return false; }
    bool GetTouchHeld() const override { return false; }
    bool GetTouchHeldOnUI() const override { return false; }
    bool GetTouchHeldOnScene() const override { return false; }
    bool GetMouseHeld() const override { return false; }
    bool GetMouseHeldOnUI() const override { return false; }
    bool GetMouseHeldOnScene() const override { return false; }
    bool GetSwipe() const override { return false; }
    bool GetSwipeOnScene() const override { return false; }
    bool GetSwipeOnUI() const override { return false; }
    bool IsSwipePerformed() const override { return false; }
    Engine::Vector3 PointerPosition() const override { return position; }
    // Follows the current position, since the place where a press began is not remembered: a drag
    // measured from it has no length.
    Engine::Vector3 PointerPressPosition() const override { return position; }
    Engine::Vector2 PointerNormalizedPosition() const override { return {}; }
    Engine::Vector2 PointerDeltaPosition() const override { return {}; }
    Engine::Vector2 PointerNoralizedDeltaPosition() const override { return {}; }
    const std::vector<Engine::Weak<Engine::RectTransform>>& Blockers() const override { return blockers; }
    void AddBlocker(Engine::RectTransform*) override {}
    void SetBlocker(Engine::RectTransform*) override {}
    void RemoveAllBlockers() override {}
    void SetEventSystem(Engine::EventSystem*) override {}
    void DisableEventSystem() override {}
    void EnableEventSystem() override {}
    void EnableEventSystem(float) override {}
    Engine::Vector3 ScreenToLocalCameraPosition(const Engine::Vector3&, float,
                                                const Engine::Camera&) const override {
        return {};
    }

private:
    // Nothing here adds to it; it exists because Blockers returns a reference, which needs an
    // object that outlives the call.
    std::vector<Engine::Weak<Engine::RectTransform>> blockers;
};

}  // namespace WindowsTesting
