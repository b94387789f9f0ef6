/*
 * Averages the frame rate over at least `interval` seconds of unscaled time, then starts a new
 * count and writes the rounded result to the text if there is one.
 */
#include "engine/platform/FrameRateCounter.h"

#include <charconv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Text.h"

namespace Engine {

void FrameRateCounter::Update() {
    elapsed += Time::UnscaledDeltaTime();
    ++frames;
    if (elapsed < interval) return;
    // Divides by the time that really passed, not by `interval`: 31 frames in 0.51 s give 60.8,
    // shown as "FPS 61".
    fps = static_cast<float>(frames) / elapsed;
    elapsed = 0.f;
    frames = 0;
    Text* t = text.Get();
    if (!t) return;
    // Formatted in place: a counter that is shown allocates nothing per frame.
    char buffer[24] = "FPS ";
    char* end = std::to_chars(buffer + 4, buffer + sizeof buffer, static_cast<int>(std::lround(fps))).ptr;
    t->text.assign(buffer, end);
}

void FrameRateCounter::RemapReferences(const CloneMap& map) {
    map.Remap(text);
}

}  // namespace Engine
