/*
 * Moves the finger frame by frame in a straight line towards one target, then puts it back at the
 * other and repeats. Both positions are worked out afresh when needed, so moving targets are
 * followed. If either target is gone, the hint stops and hides.
 */
#include "Tutorials/TutorialViewMerge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

void TutorialViewMerge::SetTargets(const Engine::Component* from_, const Engine::Component* to_) {
    from = Engine::Weak<const Engine::Component>(from_);
    to = Engine::Weak<const Engine::Component>(to_);
    Engine::Vector2 start;
    if (Engine::RectTransform* f = finger.Get(); f && from_ && CanvasPointOf(*from_, start))
        f->anchoredPosition = start;
}

// Writes point only on success; it fails without a rectangle of its own or when the target can't
// be seen.
bool TutorialViewMerge::CanvasPointOf(const Engine::Component& target, Engine::Vector2& point) const {
    Engine::Vector2 screen;
    const Engine::RectTransform* space = Space();
    if (!space || !ScreenPointOf(target, screen)) return false;
    point = ToCanvasPoint(*space, screen);
    return true;
}

void TutorialViewMerge::LateUpdate() {
    if (!isPlaying) return;
    const Engine::Component* a = from.Get();
    const Engine::Component* b = to.Get();
    if (!a || !b) {
        Stop();
        Hide();
        return;
    }
    Engine::RectTransform* f = finger.Get();
    Engine::Vector2 t, start;
    // While the destination can't be seen, the finger waits where it is and play goes on.
    if (!f || !CanvasPointOf(*b, t)) return;
    const Engine::Vector2 c = f->anchoredPosition;
    const float dx = t.x - c.x, dy = t.y - c.y;
    const float squared = dx * dx + dy * dy;
    // Both sides are squared distances: the default 25 means closer than 5 units.
    if (squared < changeDirectionMinDistance) {
        if (CanvasPointOf(*a, start)) f->anchoredPosition = start;
        return;
    }
    const float distance = std::sqrt(squared);
    // Guards the division below, which can meet a zero distance when changeDirectionMinDistance is
    // zero or less.
    if (distance < 0.00001f) return;
    // Never past the target: a step longer than the distance left would swing the finger back and forth
    // around it without ever coming close enough to start again.
    const float step = std::min(speed * Engine::Time::DeltaTime(), distance);
    // For a target (30, 40) away the distance is 50, so a step of 10 moves the finger by (6, 8).
    f->anchoredPosition = {c.x + dx / distance * step, c.y + dy / distance * step};
}

void TutorialViewMerge::RemapReferences(const Engine::CloneMap& map) {
    TutorialView::RemapReferences(map);
    map.Remap(from);
    map.Remap(to);
}

}  // namespace Vorplex
