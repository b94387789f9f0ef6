#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class Graphic;
class LayoutGroup;
class Mask;

// A rectangle in the local space of its rect transform, measured from the pivot.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after `o`.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False when the map is degenerate (a zero scale), which nothing can hit.
    bool Invert(Affine2& out) const;
};

// Placement of a user-interface element inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; where the two anchors of an axis differ the element stretches with the parent.
// Scale and rotation come from the object's Transform; its position does not (the anchors place it).
// Screen-space results are cached by the canvas's layout pass once a frame.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)

    RectTransform() = default;
    // A copy is laid out afresh where it lands, not where its original was.
    RectTransform(const RectTransform& other);

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta;

    // Computed now from the fields and the parents' fields (local units, from the pivot).
    Rect rect() const;
    // The rect transform of the parent object, if it has one.
    RectTransform* parentRect() const;

    // Corner offsets from the anchors: moving one keeps the other corner in place.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, `inset` units inside it, `size` units across.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Laid-out results, window pixels with the origin at the bottom left. Before the first layout pass
    // they are computed on demand.
    // Bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 corners[4]) const;
    // Axis-aligned bounds of the corners.
    Rect ScreenRect() const;
    // The same bounds with the origin at the top left of a window `screenHeight` pixels tall, as the
    // window system and the layout dump count them.
    Rect ScreenRectTopLeft(float screenHeight) const;
    // The same for the current screen.
    Rect ScreenRectTopLeft() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The laid-out local rectangle and the map from local units to window pixels.
    const Rect& layoutRect() const;
    const Affine2& localToScreen() const;

    // The other user-interface parts on this object, looked up again only when its components change:
    // the layout pass and the hit test ask for them on every object every frame.
    struct Parts {
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        LayoutGroup* layoutGroup = nullptr;
    };
    const Parts& SiblingParts() const;
    // The object's rect transform, found without a cast (a rect is never a subclass).
    static RectTransform* Of(const GameObject& object);

private:
    friend class Canvas;
    friend void LayoutVisit(GameObject&, const RectTransform&);
    void EnsureLayout() const;
    // The canvas's root: covers the `screen` rectangle (window pixels) at `scale` pixels per unit.
    void LayoutAsRoot(const Rect& screen, float scale);
    void LayoutUnder(const RectTransform& parent);
    void LayoutDetached();

    Rect cachedRect_;
    Affine2 toScreen_;
    mutable Affine2 fromScreen_;
    mutable bool invertible_ = true;
    mutable bool inverseStale_ = false;
    bool laidOut_ = false;
    mutable Parts parts_;
    mutable std::size_t partsCount_ = ~std::size_t{0};
    mutable Weak<Component> partsLast_;
};

}  // namespace Engine
