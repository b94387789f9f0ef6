/*
 * Moves the content's anchored position in answer to drags and, between them, to velocity and
 * elastic pull. Begin drag stores the pointer and content positions, each drag places the content
 * relative to those, and LateUpdate measures speed during the drag and coasts or springs back once
 * it ends. Limits are worked out by Bounds and Offset in the viewport's local units. All moves go
 * through SetContentPosition, which honours the enabled axes and raises the event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Pulling past an edge moves the content less and less, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // An overpull of 100 on a view of 200 gives 1 - 1 / 1.275 = 0.216, so about 43 units.
    const float s = 1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f);
    return s * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}

// A critically damped approach to `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): at x = 0.5 it gives 1 / 1.649 = 0.606.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        speed = dt > 0.f ? (result - target) / dt : 0.f;
    }
    return result;
}
}  // namespace

ScrollRect::ScrollRect() {
    UseCallbacks(kLateUpdate);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    const RectTransform* c = content.Get();
    return c ? c->parentRect() : nullptr;
}

void ScrollRect::Bounds(Vector2 delta, Vector2& contentMin, Vector2& contentMax, Vector2& viewMin,
                        Vector2& viewMax) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    // Callers must have checked content and View() first.
    const Rect view = v->rect();
    const Rect own = c->rect();
    const Vector2 stretch = c->anchorMax - c->anchorMin;
    const Vector2 pivotAnchor = c->anchorMin + Vector2{stretch.x * c->pivot.x, stretch.y * c->pivot.y};
    const Vector2 at = view.position() + Vector2{view.width * pivotAnchor.x, view.height * pivotAnchor.y} +
                       c->anchoredPosition + delta;
    contentMin = at + own.position();
    contentMax = contentMin + own.size();
    viewMin = view.position();
    viewMax = viewMin + view.size();
    // Content smaller than the view is treated as filling it, anchored at its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        const float spare =
            (At(viewMax, axis) - At(viewMin, axis)) - (At(contentMax, axis) - At(contentMin, axis));
        // A view of 300 and content of 100 with pivot 1 leave 200 spare, all added below the
        // content.
        if (spare > 0.f) {
            At(contentMin, axis) -= spare * At(c->pivot, axis);
            At(contentMax, axis) += spare * (1.f - At(c->pivot, axis));
        }
    }
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content || !View()) return offset;
    Vector2 cMin, cMax, vMin, vMax;
    Bounds(delta, cMin, cMax, vMin, vMax);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        // Bounds has widened small content to the view's size, so at most one side has a gap. A
        // content minimum 20 above the view's gives -20.
        if (At(cMin, axis) > At(vMin, axis))
            At(offset, axis) = At(vMin, axis) - At(cMin, axis);
        else if (At(cMax, axis) < At(vMax, axis))
            At(offset, axis) = At(vMax, axis) - At(cMax, axis);
    }
    return offset;
}

// Only converts to the view's local units: a point outside the view still returns true. False
// means no view or a map with no inverse.
bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
    const RectTransform* v = View();
    Affine2 inverse;
    if (!v || !v->localToScreen().Invert(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    // Raised after the position is stored, so a handler reads the new one.
    if (OnValueChanged.HasSubscribers()) OnValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content || !PointerInView(e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vector2 local;
    if (!dragging_ || !content || !PointerInView(e.position, local)) return;
    // Measured from the start of the drag, not the last frame, so the elastic resistance below
    // does not build up on itself.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // Bounds adds the current anchored position itself, so only the difference is passed.
    const Vector2 offset = Offset(position - content->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        const Rect view = View()->rect();
        // The offset takes the content back to its edge and the rubber part lets some overpull
        // through: offset -100 on a view of 200 adds -100 + 43 = -57.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.f)
                At(position, axis) += At(offset, axis) - RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    // Keeps movement made while disabled from being measured as speed later.
    hasPrevious_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || !View()) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!dragging_ && dt > 0.f) {
        const Vector2 offset = Offset({});
        if (offset != Vector2{} || velocity_ != Vector2{}) {
            Vector2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                if (movementType == MovementType::Elastic && At(offset, axis) != 0.f) {
                    const float p = At(position, axis);
                    // The target is the nearest limit, and v is updated in place so the return
                    // carries on from the current speed.
                    At(position, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                    if (std::fabs(v) < 1.f) v = 0.f;
                } else if (inertia) {
                    // The power of dt makes the slowdown independent of frame rate: at 0.135, two
                    // half seconds take 100 to 36.7 and then 13.5.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1.f) v = 0.f;
                    At(position, axis) += v * dt;
                } else {
                    v = 0.f;
                }
            }
            // Coasting may have run past an edge, so the step is pulled back before it is applied.
            if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition);
            SetContentPosition(position);
        }
    }
    if (dragging_ && inertia && hasPrevious_ && dt > 0.f) {
        const Vector2 measured = (c->anchoredPosition - previousPosition_) / dt;
        // Smooths uneven pointer movement: at dt 0.02 the velocity goes a fifth of the way to the
        // new measurement, and from 0.1 upward it takes it whole.
        velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.f, dt * 10.f));
    }
    previousPosition_ = c->anchoredPosition;
    hasPrevious_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 n;
    if (!content || !View()) return n;
    Vector2 cMin, cMax, vMin, vMax;
    Bounds({}, cMin, cMax, vMin, vMax);
    for (int axis = 0; axis < 2; ++axis) {
        // View 100, content 300 and a content minimum 50 below the view's give 50 / 200 = 0.25.
        const float range = (At(cMax, axis) - At(cMin, axis)) - (At(vMax, axis) - At(vMin, axis));
        if (range > 0.f)
            At(n, axis) = (At(vMin, axis) - At(cMin, axis)) / range;
        else
            At(n, axis) = At(vMin, axis) > At(cMin, axis) ? 1.f : 0.f;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!content || !View()) return;
    Vector2 cMin, cMax, vMin, vMax;
    Bounds({}, cMin, cMax, vMin, vMax);
    Vector2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (At(cMax, axis) - At(cMin, axis)) - (At(vMax, axis) - At(vMin, axis));
        if (range <= 0.f) continue;
        // Reverses normalizedPosition: 0.5 with a range of 200 wants the minimum 100 below the
        // view's, so content now 50 below moves by -50.
        const float wantedMin = At(vMin, axis) - std::clamp(At(value, axis), 0.f, 1.f) * range;
        At(position, axis) += wantedMin - At(cMin, axis);
    }
    SetContentPosition(position);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    // Lets a cloned scroll view follow its own copies of these objects.
    map.Remap(content);
    map.Remap(viewport);
}

}  // namespace Engine
