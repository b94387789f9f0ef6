#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class Canvas;
class GameObject;
class Runtime;

// The scene's user-interface event system: the one that is enabled last is current. Each frame, at the
// runtime's input point, the current one hit-tests the canvases under the pointer (the first touch, else
// the mouse with its button) and delivers press, release, click, enter, exit and drag notifications to
// PointerHandler components. While disabled, the user interface receives no pointer events.
class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)

    EventSystem() = default;
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    // Pixels the pointer must travel from the press before a drag begins (and the click is off).
    float dragThreshold = 10.f;

    static EventSystem* Current();

    // The user-interface elements under a screen point (pixels, origin bottom-left), topmost first,
    // appended to `hits`: enabled raycast-target graphics of active objects on enabled canvases, inside
    // their masks and not under a group that lets raycasts through. Works whether or not the event
    // system is enabled.
    void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& hits) const;
    // Whether any user-interface element lies under the screen point.
    bool IsPointerOverUI(Vector2 screenPoint) const;

    // Reads the input state and delivers this frame's notifications (called at the input point).
    void Process();

    // The nearest enabled, interactable handler of `kind` on `object` or its ancestors.
    static Component* FindHandler(GameObject* object, PointerEvents kind);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();
    void ClearPointer();

    Runtime* runtime_ = nullptr;
    EventToken token_ = 0;

    // Pointer state between frames.
    PointerEventData data_;
    Weak<Component> hovered_;
    Weak<Component> pressTarget_;
    Weak<Component> clickTarget_;
    Weak<Component> dragTarget_;
    Weak<GameObject> pressedObject_;
    Vector2 lastPosition_;
    bool hasLast_ = false;
    bool pressing_ = false;
    bool dragging_ = false;
    // Reused so that a frame's hit tests allocate nothing.
    std::vector<GameObject*> hits_;
    mutable std::vector<Canvas*> canvasOrder_;
};

}  // namespace Engine
