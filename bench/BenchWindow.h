#pragma once
// A hidden window with the game's OpenGL context for benchmarks that draw; none (and the benchmark
// skipped with the reason) where there is no display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

// `samples`: the window's own multisampling; the game opens its window with none and multisamples the
// 3D view offscreen.
inline std::unique_ptr<Engine::Window> OpenBenchWindow(benchmark::State& state, int width, int height,
                                                       int samples = Engine::WindowSettings{}.multisamples) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return nullptr;
    }
    Engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.multisamples = samples;
    std::string error;
    auto window = Engine::Window::Open(settings, &error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}
