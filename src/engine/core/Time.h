#pragma once

#include <cstdint>

namespace Engine {

// The frame clock. The runtime advances it once per frame; everything reads it through these statics.
// deltaTime is scaled by timeScale; unscaled time is what real-time waits and window animations use.
class Time {
public:
    static float DeltaTime() { return state().deltaTime; }
    static float UnscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float TimeScale() { return state().timeScale; }
    static void SetTimeScale(float scale) { state().timeScale = scale < 0.f ? 0.f : scale; }
    static float FixedDeltaTime() { return state().fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { state().fixedDeltaTime = step; }
    // Scaled time since start-up.
    static double TimeSinceStartup() { return state().time; }
    // Unscaled time since start-up; with the headless clock it advances exactly 1/60 s a frame.
    static double RealtimeSinceStartup() { return state().realtime; }
    static std::uint64_t FrameCount() { return state().frameCount; }
    // Longest frame step that is simulated; longer stalls are clipped so physics does not spiral.
    static float MaximumDeltaTime() { return state().maximumDeltaTime; }
    static bool InFixedStep() { return state().inFixedStep; }

    // Runtime use only.
    static void BeginFrame(float unscaledSeconds);
    static void SetInFixedStep(bool inFixed) { state().inFixedStep = inFixed; }
    static void Reset();

private:
    struct State {
        float deltaTime = 0.f;
        float unscaledDeltaTime = 0.f;
        float timeScale = 1.f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.f / 3.f;
        double time = 0.0;
        double realtime = 0.0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace Engine
