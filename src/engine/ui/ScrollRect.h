#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging, with inertia after release and an elastic
// return when pulled past the edges. The content is a direct, unscaled child of the viewport (the
// viewport defaults to the content's parent); only its anchored position moves.
class ScrollRect : public Component, public PointerHandler {
    ENGINE_COMPONENT(ScrollRect)

    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect();

    Weak<RectTransform> content;
    Weak<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the elastic return roughly takes.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;

    // The content position, each axis 0 (left or bottom edge shown) to 1 (right or top edge shown).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    // Reference units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    // The normalized position whenever the content moves.
    Event<Vector2> OnValueChanged;

    std::uint32_t HandledPointerEvents() const override {
        return kPointerDown | kBeginDrag | kDrag | kEndDrag;
    }
    void OnPointerDown(const PointerEventData&) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // Content and view edges in the viewport's local units, for a content moved by `delta`.
    void Bounds(Vector2 delta, Vector2& contentMin, Vector2& contentMax, Vector2& viewMin,
                Vector2& viewMax) const;
    // How far the content must move to be back inside its limits.
    Vector2 Offset(Vector2 delta) const;
    bool PointerInView(Vector2 screen, Vector2& local) const;
    void SetContentPosition(Vector2 position);

    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace Engine
