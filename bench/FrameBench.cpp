/*
 * Times Runtime::Frame at a fixed 1/60 s under two loads, mostly idle objects and endless tweens,
 * with the scene set up before the timed loop so that its cost stays out.
 */
#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace {

struct Spinner : Engine::Component {
    ENGINE_COMPONENT(Spinner)
    Spinner() { UseCallbacks(Engine::kUpdate); }
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};

// One engine frame with 1,000 objects, a tenth of them with an updating component.
void BM_FrameIdleObjects(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Scenes().RegisterScene("Idle", [](Engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            auto* o = s.CreateObject("object");
            // Picks 0, 10, ... 990, which makes 100 spinners.
            if (i % 10 == 0) o->AddComponent<Spinner>();
        }
    });
    runtime.Scenes().LoadScene("Idle");
    for (auto _ : state) runtime.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameIdleObjects);

// One engine frame with 1,000 running tweens (looping, so they never finish).
void BM_FrameRunningTweens(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Scenes().RegisterScene("Tweens", [](Engine::Scene&) {});
    runtime.Scenes().LoadScene("Tweens");
    // Static because the lambdas below keep references to the elements, which must stay valid for
    // as long as a tween may still call them.
    static float values[1000];
    for (float& v : values) {
        Engine::Tweens::To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 10.f, 2.f)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    for (auto _ : state) runtime.Frame(1.f / 60.f);
    state.counters["tweens"] = 1000;
}
BENCHMARK(BM_FrameRunningTweens);

}  // namespace
