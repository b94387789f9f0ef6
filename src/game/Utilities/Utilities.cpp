/*
 * Small helpers for scaling numbers, shuffling indices and placing world points on a canvas. They
 * keep no state of their own; Shuffle alone draws on shared state, the engine's random source.
 */
#include "Utilities/Utilities.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

float Utilities::Normalize(float currentValue, float min, float max, bool inverse, bool clamp) {
    float v = currentValue;
    if (clamp) {
        if (v > max)
            v = max;
        else if (v < min)
            v = min;
    }
    // Needs min and max to differ. With 0..10, a value of 12 gives 1.2 unclamped and 1 clamped.
    float r = (v - min) / (max - min);
    return inverse ? 1.f - r : r;
}

float Utilities::Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
                       float rangeOutputMax, bool clamp) {
    float a =
        (inputValue - rangeInputMin) / (rangeInputMax - rangeInputMin) * (rangeOutputMax - rangeOutputMin) +
        rangeOutputMin;
    // Clamping happens on the output side and expects rangeOutputMin to be the smaller bound.
    if (!clamp) return a;
    if (a < rangeOutputMin) return rangeOutputMin;
    if (a > rangeOutputMax) return rangeOutputMax;
    return a;
}

void Utilities::Shuffle(std::vector<int>& values) {
    // Durstenfeld: each pass fixes the last unshuffled slot.
    for (int n = static_cast<int>(values.size()); n > 1; --n) {
        // k may equal n - 1, which leaves that value where it is; n itself must stay excluded.
        int k = Engine::Random::Range(0, n);
        std::swap(values[static_cast<std::size_t>(k)], values[static_cast<std::size_t>(n - 1)]);
    }
}

Engine::Vector2 Utilities::WorldToCanvasPosition(const Engine::RectTransform& canvas,
                                                 const Engine::Camera& camera,
                                                 const Engine::Vector3& position) {
    Engine::Vector3 p = camera.WorldToViewportPoint(position);
    Engine::Vector2 s = canvas.rect().size();
    Engine::Vector2 q = canvas.pivot;
    // Viewport fractions are scaled to the canvas size, then shifted by the pivot: x 0.75 on a
    // width of 1000 with pivot 0.5 gives 750 - 500 = 250.
    return {p.x * s.x - s.x * q.x, p.y * s.y - s.y * q.y};
}

}  // namespace Vorplex
