// One frame of the game's user interface: the UI template and the shop canvas laid out, hit-tested under
// a moving finger and, with a display, drawn.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "BenchWindow.h"
#include "ContentData.h"
#include "ShopContent.h"
#include "UI/UI.h"
#include "UI/UIWindow.h"
#include "UiContent.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The grid scene's canvases with the main menu open, as the player sees them while building.
struct UiScene {
    Engine::Runtime runtime;
    std::unique_ptr<Engine::GameObject> uiTemplate;

    UiScene() {
        Engine::Input::State().Reset();
        Engine::Input::State().SetScreenSize(kWidth, kHeight);
        uiTemplate = Content::BuildUiTemplate(Content::ContentData{});
        runtime.Scenes().RegisterScene("Ui", [this](Engine::Scene& s) {
            s.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
            s.AddRootObject(Content::BuildShopCanvas().root);
        });
        runtime.Scenes().LoadScene("Ui");
        // Copied into the loaded scene, as the UI factory does.
        Engine::GameObject* ui = Engine::Instantiate(*uiTemplate);
        Frames(2);
        ui->GetComponent<Vorplex::UI>()->MainMenu()->OpenNow();
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(i);
    }
    // A finger sliding over the shop and the menu, so every frame runs a full hit test.
    void Frame(int i) {
        Engine::Input::State().BeginFrame();
        Engine::Input::State().SetMousePosition({float(i * 7 % kWidth), float(kHeight - 200 - i * 3 % 400)});
        runtime.Frame(1.f / 60.f);
    }
};

void BM_UiFrameLayoutAndHitTest(benchmark::State& state) {
    UiScene scene;
    int i = 0;
    for (auto _ : state) scene.Frame(i++);
}
BENCHMARK(BM_UiFrameLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithDrawing(benchmark::State& state) {
    auto window = OpenBenchWindow(state, kWidth, kHeight);
    if (!window) return;
    {
        Engine::UiRenderer ui;
        UiScene scene;
        int i = 0;
        for (auto _ : state) {
            scene.Frame(i++);
            ui.Render(kWidth, kHeight);
            glFinish();
        }
        state.counters["vertices"] = double(ui.vertexCount());
    }
}
BENCHMARK(BM_UiFrameWithDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
