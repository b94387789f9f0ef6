#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace Engine {

class GameObject;

// One pointer's state for a notification. Positions are window pixels, origin bottom-left.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;  // since the last frame
    Vector2 pressPosition;
    int pointerId = -1;             // -1 for the mouse, else the finger
    GameObject* pressed = nullptr;  // the element the press went to
    GameObject* current = nullptr;  // the topmost element under the pointer
    bool dragging = false;
};

enum PointerEvents : std::uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kAllPointerEvents = 0xffu,
};

// Mixed into a component that reacts to the pointer. A notification goes to the nearest enabled handler
// on the hit element or its ancestors that lists it in HandledPointerEvents; a handler only listing
// clicks lets drags bubble on to, say, a scroll view around it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual std::uint32_t HandledPointerEvents() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace Engine
