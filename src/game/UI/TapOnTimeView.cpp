/*
 * Swings a pointer along an arc and tells which multiplier zone it is over. Update moves a raw
 * position back and forth, NormalizedPosition eases and clamps it, and the placement, the power
 * and the multiplier are all worked out from that shown value, so the zone read always matches
 * what the player sees. Once stopped, the raw position holds still and these readings stay fixed.
 */
#include "UI/TapOnTimeView.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

TapOnTimeView::TapOnTimeView() {
    UseCallbacks(Engine::kUpdate);
}

void TapOnTimeView::Start() {
    PlayArrow();
}

void TapOnTimeView::PlayArrow() {
    normalizedPosition = 0.f;
    isActive = true;
    PlaceArrow();
}

void TapOnTimeView::Update() {
    if (!isActive) return;
    const float step = Engine::Time::DeltaTime() * speed;
    // Not clamped: the next frame brings an overshoot back.
    if (isDirectionLeft) {
        // Each branch tests only the end it is heading for. After 0.99 + 0.05 = 1.04 the direction
        // flips, and if a shorter frame then gives only 1.03, the pointer keeps going left instead
        // of flipping again.
        normalizedPosition -= step;
        if (normalizedPosition < 0.f) isDirectionLeft = false;
    } else {
        normalizedPosition += step;
        if (normalizedPosition > 1.f) isDirectionLeft = true;
    }
    PlaceArrow();
}

float TapOnTimeView::NormalizedPosition() const {
    const float shown = arrowEasing ? arrowEasing(normalizedPosition) : normalizedPosition;
    return std::clamp(shown, 0.f, 1.f);
}

float TapOnTimeView::Power() const {
    const float p = NormalizedPosition();
    return p <= 0.5f ? 2.f * p : 2.f * (1.f - p);
}

std::int32_t TapOnTimeView::GetCurrentMultiplier() const {
    const float p = NormalizedPosition();
    for (const MultiplierRange& range : multipliers)
        if (range.normalizedRange.x <= p && p <= range.normalizedRange.y) return range.multiplier;
    // Reached when the zones leave a gap, such as 0.305 between 0..0.3 and 0.31..1, or when the
    // list is empty.
    char line[128];
    std::snprintf(line, sizeof line, "noramlizedPosition: %g never fit in any range => this must not happen.",
                  static_cast<double>(p));
    Engine::Log::Error(line);
    return -1;
}

void TapOnTimeView::PlaceArrow() {
    Engine::RectTransform* pointer = arrow.Get();
    const Engine::RectTransform* a = arcStart.Get();
    const Engine::RectTransform* b = arcStop.Get();
    if (!pointer || !a || !b) return;
    const float p = NormalizedPosition();
    const Engine::Vector2 from = a->anchoredPosition, to = b->anchoredPosition;
    // A parabola through both ends, its top arcHeight above their middle.
    pointer->anchoredPosition = {from.x + (to.x - from.x) * p,
                                 from.y + (to.y - from.y) * p + 4.f * arcHeight * p * (1.f - p)};
    // Leans fully one way at the start, upright in the middle, fully the other way at the end:
    // with an offset of 2 and a height of 10 that is 20, 0 and -20 degrees.
    const float tilt = rotationOffset * arcHeight * (1.f - 2.f * p);
    pointer->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.f, 0.f, tilt));
}

void TapOnTimeView::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(arrow);
    map.Remap(arcStart);
    map.Remap(arcStop);
}

}  // namespace Vorplex
