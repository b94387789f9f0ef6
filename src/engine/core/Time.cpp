/*
 * Advances the shared frame clock; a step is clamped before it is scaled or summed, so a 1 s stall
 * adds only 1/3 s to realtime by default.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

Time::State& Time::state() {
    static State s;
    return s;
}

void Time::BeginFrame(float unscaledSeconds) {
    State& s = state();
    float clipped = std::clamp(unscaledSeconds, 0.f, s.maximumDeltaTime);
    s.unscaledDeltaTime = clipped;
    s.deltaTime = clipped * s.timeScale;
    s.time += s.deltaTime;
    s.realtime += clipped;
    ++s.frameCount;
}

void Time::Reset() {
    state() = State{};
}

}  // namespace Engine
