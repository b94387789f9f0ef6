#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "BenchWindow.h"
#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A course-like scene: 200 rounded boxes, spheres and cylinders on a ground, a sun and a confetti emitter.
void BuildCourse(Engine::Scene& s) {
    using namespace Engine;
    GameObject* cam = s.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 6.f, -10.f});
    cam->transform().LookAt({0.f, 0.f, 10.f});
    cam->AddComponent<Camera>();
    s.CreateObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50.f, 30.f, 0.f});
    s.CreateObject("Ground")->AddComponent<MeshRenderer>(Meshes::Plane({80.f, 200.f}),
                                                         Material::Create({0.56f, 0.86f, 0.55f}));
    const std::shared_ptr<Mesh> meshes[] = {Meshes::RoundedBox(), Meshes::Sphere(), Meshes::Cylinder()};
    const Color colors[] = {{1.f, 0.55f, 0.36f}, {0.45f, 0.7f, 1.f}, {1.f, 0.85f, 0.35f}, {0.8f, 0.55f, 1.f}};
    for (int i = 0; i < 199; ++i) {
        GameObject* o = s.CreateObject("Part");
        o->transform().SetPosition(
            {static_cast<float>(i % 10 - 5) * 1.6f, 0.5f, static_cast<float>(i / 10) * 1.8f});
        o->transform().SetEulerAngles({0.f, static_cast<float>(i * 17 % 90), 0.f});
        o->AddComponent<MeshRenderer>(meshes[i % 3], Material::Create(colors[i % 4]));
    }
    auto* confetti = s.CreateObject("Confetti")->AddComponent<ParticleSystem>();
    confetti->rateOverTime = 120.f;
    confetti->startLifetime = 2.f;
}

void BM_RenderCourseFrame(benchmark::State& state) {
    auto window = OpenBenchWindow(state, kWidth, kHeight);
    if (!window) return;
    {
        auto renderer = Engine::CreateOpenGLRenderer();
        Engine::Runtime runtime;
        runtime.Scenes().RegisterScene("Course", BuildCourse);
        runtime.Scenes().LoadScene("Course");
        for (int i = 0; i < 60; ++i) runtime.Frame(1.f / 60.f);  // particles in flight, meshes uploaded
        Engine::Camera* camera = Engine::Camera::Main();
        renderer->Render(*camera, kWidth, kHeight);
        for (auto _ : state) {
            renderer->Render(*camera, kWidth, kHeight);
            glFinish();  // count the drawing itself, not only the queued commands
        }
        state.counters["renderers"] = 200;
    }
}
BENCHMARK(BM_RenderCourseFrame)->Unit(benchmark::kMillisecond);

// The same scene at one step of the quality ladder, in a window opened as the game opens it. Held
// still, each frame only puts the kept view on the window (at the smaller steps, the view stretched
// once); moving, the camera turns a little each frame and the view is drawn and stretched again.
void BM_RenderAtStep(benchmark::State& state, bool moving) {
    auto window = OpenBenchWindow(state, kWidth, kHeight, 0);
    if (!window) return;
    {
        auto renderer = Engine::CreateOpenGLRenderer();
        renderer->SetQuality(Engine::GraphicsQuality::StepQuality(static_cast<int>(state.range(0))));
        Engine::Runtime runtime;
        runtime.Scenes().RegisterScene("Course", BuildCourse);
        runtime.Scenes().LoadScene("Course");
        for (int i = 0; i < 60; ++i) runtime.Frame(1.f / 60.f);
        Engine::Camera* camera = Engine::Camera::Main();
        renderer->Render(*camera, kWidth, kHeight);
        renderer->Render(*camera, kWidth, kHeight);
        float turn = 0.f;
        for (auto _ : state) {
            if (moving) {
                turn = turn > 10.f ? 0.f : turn + 0.1f;
                camera->transform()->SetEulerAngles({20.f, turn, 0.f});
            }
            renderer->Render(*camera, kWidth, kHeight);
            glFinish();
        }
    }
}

BENCHMARK_CAPTURE(BM_RenderAtStep, StillView, false)
    ->ArgName("step")
    ->DenseRange(0, Engine::GraphicsQuality::kSteps - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderAtStep, MovingView, true)
    ->ArgName("step")
    ->DenseRange(0, Engine::GraphicsQuality::kSteps - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
