#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

// A rectangle in the local space of its rect transform, measured from the pivot.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
};

// Placement of a user-interface element inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; where the two anchors of an axis differ the element stretches with the parent.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta;

    Rect rect() const;
    // The rect transform of the parent object, if it has one.
    RectTransform* parentRect() const;
};

}  // namespace Engine
