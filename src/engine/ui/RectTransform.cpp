/*
 * Turns anchors, pivot, offset and size into a local rectangle and an affine map to window pixels.
 * rect() works from the live fields, while the screen queries first call EnsureLayout and then
 * read the cached rectangle and map. That cache is filled by one of three routes: as a canvas
 * root, under a parent that is already laid out, or detached. Each route also sets the state of
 * the inverse map that hit tests use.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"

namespace Engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
float& At(Vector2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}
}  // namespace

// On false, out is left untouched. It must not be this same object, since a is written first and
// read again for d.
bool Affine2::Invert(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// Leaves out the cached layout and the sibling pointers: laidOut_ starts false, and copied
// pointers would lead to the original object's components.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta) {}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    Vector2 stretch = anchorMax - anchorMin;
    // Only stretched axes depend on the parent, so fixed-size elements never walk up the tree.
    if (stretch.x != 0.f || stretch.y != 0.f) {
        // With sizeDelta.x at -20, anchors 0 to 1 and a parent 300 wide, the width is 280; with no
        // parent rect it stays -20.
        if (const RectTransform* parent = parentRect()) {
            Vector2 parentSize = parent->rect().size();
            size += {parentSize.x * stretch.x, parentSize.y * stretch.y};
        }
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2::One() - pivot);
}

// With position 10, size 100 and pivot 0.5 the corners are at -40 and 60. Setting the lower one to
// -20 gives size 80 and position 20, so the upper stays at 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 max = offsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Mul(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 min = offsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Mul(sizeDelta, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 stretch = anchorMax - anchorMin;
    // rect() adds the stretched share back: 200 wanted between anchors 0 and 1 of a 300 wide
    // parent stores -100.
    At(sizeDelta, axis) = size - At(parentSize, axis) * At(stretch, axis);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = (edge == Edge::Left || edge == Edge::Right) ? Axis::Horizontal : Axis::Vertical;
    const bool far = edge == Edge::Right || edge == Edge::Top;
    At(anchorMin, axis) = At(anchorMax, axis) = far ? 1.f : 0.f;
    At(sizeDelta, axis) = size;
    const float p = At(pivot, axis);
    // For the right edge, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60, which puts the
    // element's edge at -10.
    At(anchoredPosition, axis) = far ? -inset - size * (1.f - p) : inset + size * p;
}

RectTransform* RectTransform::Of(const GameObject& object) {
    // Type identities are unique within the program, so their addresses tell them apart.
    for (const auto& c : object.components())
        if (&typeid(*c) == &typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

const RectTransform::Parts& RectTransform::SiblingParts() const {
    const GameObject* object = gameObject();
    if (!object) return parts_;
    const auto& components = object->components();
    // Components are only ever added at the end; a removal changes the count.
    // A handle, not an address: a new component may be made where a removed one was.
    Component* last = components.empty() ? nullptr : components.back().get();
    if (components.size() == partsCount_ && partsLast_.Get() == last) return parts_;
    parts_ = {};
    for (const auto& c : components) {
        Component* component = c.get();
        if (component == this) continue;
        if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(component);
        if (!parts_.mask) parts_.mask = dynamic_cast<Mask*>(component);
        if (!parts_.layoutGroup) parts_.layoutGroup = dynamic_cast<LayoutGroup*>(component);
    }
    partsCount_ = components.size();
    partsLast_ = Weak<Component>(last);
    return parts_;
}

void RectTransform::LayoutAsRoot(const Rect& screen, float scale) {
    // The root always covers its screen area; keeping its fields in step lets rect() agree with the cache.
    anchorMin = anchorMax = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = screen.size() / scale;
    cachedRect_ = {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    // The local origin is the pivot. At scale 2 a 1920 wide screen is 960 units, and pivot 0.5
    // sends -480 to -960 + 960 = 0.
    toScreen_ = {
        scale, 0.f, 0.f, scale, screen.x + pivot.x * screen.width, screen.y + pivot.y * screen.height};
    inverseStale_ = true;
    laidOut_ = true;
}

// The parent must be laid out first, as its cached rectangle and map are read here.
void RectTransform::LayoutUnder(const RectTransform& parent) {
    const Rect& pr = parent.cachedRect_;
    const Vector2 stretch = anchorMax - anchorMin;
    const Vector2 size = sizeDelta + Mul(pr.size(), stretch);
    cachedRect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector2 pivotAnchor = anchorMin + Mul(stretch, pivot);
    // In the parent's local units: its lower-left corner, plus the anchor point weighted by the
    // pivot, plus the offset.
    const Vector2 at = pr.position() + Mul(pr.size(), pivotAnchor) + anchoredPosition;

    const Transform* t = transform();
    const Vector3 s = t->localScale();
    // The rotated unit axes, scaled, form the map's columns; dropping z flattens a tilted element
    // onto the canvas plane.
    const Vector3 ex = t->localRotation() * Vector3{1.f, 0.f, 0.f};
    const Vector3 ey = t->localRotation() * Vector3{0.f, 1.f, 0.f};
    const Affine2 local{ex.x * s.x, ex.y * s.x, ey.x * s.y, ey.y * s.y, at.x, at.y};
    toScreen_ = parent.toScreen_ * local;
    inverseStale_ = true;
    laidOut_ = true;
}

void RectTransform::LayoutDetached() {
    cachedRect_ = rect();
    // Without a canvas root or parent rect, local units count as pixels and both maps are the
    // identity.
    toScreen_ = {};
    fromScreen_ = {};
    invertible_ = true;
    inverseStale_ = false;
    laidOut_ = true;
}

// Fills the cache once, working up the tree until it meets a laid-out ancestor or a root. Later
// field changes are not noticed here; they show after another layout.
void RectTransform::EnsureLayout() const {
    if (laidOut_) return;
    auto* self = const_cast<RectTransform*>(this);
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && !canvas->IsNested()) {
        self->LayoutAsRoot(canvas->screenRect(), canvas->scaleFactor());
    } else if (const RectTransform* parent = parentRect()) {
        parent->EnsureLayout();
        self->LayoutUnder(*parent);
    } else {
        self->LayoutDetached();
    }
}

const Rect& RectTransform::layoutRect() const {
    EnsureLayout();
    return cachedRect_;
}

const Affine2& RectTransform::localToScreen() const {
    EnsureLayout();
    return toScreen_;
}

void RectTransform::GetWorldCorners(Vector2 corners[4]) const {
    EnsureLayout();
    const Rect& r = cachedRect_;
    corners[0] = toScreen_.Apply({r.x, r.y});
    corners[1] = toScreen_.Apply({r.x, r.yMax()});
    corners[2] = toScreen_.Apply({r.xMax(), r.yMax()});
    corners[3] = toScreen_.Apply({r.xMax(), r.y});
}

Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can make a different corner the lowest, so all four are
    // compared.
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::ScreenRectTopLeft(float screenHeight) const {
    Rect r = ScreenRect();
    // In a window 1080 tall, a rectangle from 100 to 150 gets y = 930.
    r.y = screenHeight - r.yMax();
    return r;
}

Rect RectTransform::ScreenRectTopLeft() const {
    return ScreenRectTopLeft(static_cast<float>(Input::State().ScreenHeight()));
}

// Tests in local space, so a rotated element is hit by its true shape and not its bounds. Edges
// count as inside, and a map with no inverse contains no point.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    EnsureLayout();
    // Worked out when first asked for: most rects are laid out every frame and never hit-tested.
    if (inverseStale_) {
        invertible_ = toScreen_.Invert(fromScreen_);
        inverseStale_ = false;
    }
    return invertible_ && cachedRect_.Contains(fromScreen_.Apply(screenPoint));
}

}  // namespace Engine
