#include "App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "CommandLine.h"
#include "FrameStats.h"
#include "GameContent.h"
#include "GameSession.h"
#include "InputScript.h"
#include "LayoutDump.h"
#include "UnsavedNotice.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/SceneManager.h"

namespace App {
namespace {

std::atomic<bool> quitSignal{false};

void OnSignal(int) {
    quitSignal = true;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "tumblebot: %s\nTry 'tumblebot --help' for the options.\n", message.c_str());
    return 2;
}

void WriteScreenshot(Engine::Renderer& renderer, const Engine::Window& window, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!renderer.ReadPixels(window.Width(), window.Height(), rgba)) {
        Engine::Log::Error("screenshot " + path + ": nothing was rendered");
        return;
    }
    if (!Engine::WritePng(path, window.Width(), window.Height(), rgba, &error))
        Engine::Log::Error("screenshot " + path + ": " + error);
    else
        Engine::Log::Info("Screenshot written to " + path);
}

int RunGame(const Options& options, std::vector<ScriptEvent> script) {
    std::string error;
    auto data = Content::LoadContentData(Content::DefaultAssetsDir(), &error);
    if (!data) {
        Engine::Log::Error("cannot read the game's data: " + error);
        return 1;
    }

    std::string dataDir = options.dataDir.empty()
                              ? DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                              : options.dataDir;
    if (dataDir.empty()) return Usage("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
    GameSession::Settings settings;
    settings.dataDir = dataDir;
    settings.seed =
        options.seed
            ? *options.seed
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    settings.windowWidth = options.windowWidth;
    settings.windowHeight = options.windowHeight;

    std::unique_ptr<Engine::Window> window;
    if (!options.headless) {
        Engine::WindowSettings ws;
        ws.width = options.windowWidth;
        ws.height = options.windowHeight;
        ws.fullscreen = options.fullscreen;
        window = Engine::Window::Open(ws, &error);
        if (!window) Engine::Log::Warning("no display available (" + error + "); running headless");
        // A controller or another device that can rumble plays the haptic patterns.
        if (window) Engine::Haptics::Instance().OpenDevice();
    }
    if (!window && !options.screenshots.empty())
        Engine::Log::Warning("--screenshot needs the window; no screenshots are written when headless");
    if (!options.dumpLayouts.empty())
        Engine::Log::Warning("--dump-layout comes with the user interface; ignored");

    // Said once, here, rather than at every save: the game is played all the same, but keeps nothing.
    std::string unwritable;
    const bool writable = Engine::DataDir::CheckWritable(dataDir, &unwritable);
    if (!writable)
        Engine::Log::Error("the data folder " + dataDir + " cannot be written (" + unwritable +
                           "); nothing of this run will be saved");

    // Sound comes with the window: a headless run has none.
    settings.audioDevice = window != nullptr;
    GameSession session(settings, std::move(*data));
    if (!writable) Engine::DataDir::MarkUnwritable();
    InputScriptPlayer player(std::move(script));
    const bool scripted = !options.inputScript.empty();
    FrameStats stats(options.stats ? (options.frames ? *options.frames : 60 * 60) : 0);

    std::unique_ptr<Engine::Renderer> renderer =
        window ? Engine::CreateOpenGLRenderer() : Engine::CreateNullRenderer();
    // The user interface is drawn over the 3D view in the same frame.
    std::unique_ptr<Engine::UiRenderer> uiRenderer =
        window ? std::make_unique<Engine::UiRenderer>() : nullptr;
    session.Runtime().OnRender.Subscribe([&] {
        if (!window) return;
        auto start = std::chrono::steady_clock::now();
        if (Engine::Camera* camera = Engine::Camera::Main()) {
            camera->pixelWidth = window->Width();
            camera->pixelHeight = window->Height();
            renderer->Render(*camera, window->Width(), window->Height());
        }
        uiRenderer->Render(window->Width(), window->Height());
        stats.AddRender(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
    if (window)
        window->OnFocusChanged.Subscribe([&](bool focus) { session.Runtime().SetApplicationFocus(focus); });

    session.Start();
    if (!writable) ShowUnsavedNotice(session.Runtime().Scenes());

    // Headless and scripted runs use the fixed 1/60 s clock, so a script repeats exactly in a window too;
    // a played window measures real time. Anything but a bare headless run is paced to 60 frames a second.
    constexpr double kStep = 1.0 / 60.0;
    const bool paced = !options.headless;
    auto nextFrame = std::chrono::steady_clock::now();
    auto lastFrame = nextFrame;
    for (std::uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (quitSignal) break;
        if (window) {
            window->PollEvents(Engine::Input::State(), !scripted);
            if (window->CloseRequested()) break;
        }
        bool quit = false;
        for (const ScriptEvent& e : player.EventsFor(frame))
            if (!session.Apply(e)) quit = true;
        if (quit || session.Runtime().QuitRequested()) break;

        auto now = std::chrono::steady_clock::now();
        double dt = (window && !scripted) ? std::chrono::duration<double>(now - lastFrame).count() : kStep;
        if (frame == 0) dt = kStep;
        lastFrame = now;
        session.Frame(static_cast<float>(dt));
        // Update time is the frame without its render.
        stats.AddUpdate(std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count() -
                        stats.LastRender());

        for (const FrameOutput& dump : options.dumpLayouts) {
            if (dump.frame != frame) continue;
            std::string dumpError;
            int w = window ? window->Width() : options.windowWidth;
            int h = window ? window->Height() : options.windowHeight;
            if (!WriteLayoutDump(dump.path, frame, w, h, &dumpError))
                Engine::Log::Error("layout dump " + dump.path + ": " + dumpError);
        }
        if (window) {
            for (const FrameOutput& shot : options.screenshots)
                if (shot.frame == frame) WriteScreenshot(*renderer, *window, shot.path);
            window->Present();
        }
        if (paced) {
            nextFrame += std::chrono::microseconds(16667);
            if (nextFrame < std::chrono::steady_clock::now()) nextFrame = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(nextFrame);
        }
    }

    // Leaving is a focus loss first, so the game saves exactly as when a phone leaves the app.
    session.Quit();
    Engine::Haptics::Instance().CloseDevice();
    if (options.stats) std::fputs(stats.Report().c_str(), stdout);
    // A run that tried to keep something and kept nothing at all did not end well.
    if (Engine::DataDir::WritesFailed() > 0 && Engine::DataDir::WritesDone() == 0) {
        Engine::Log::Error("nothing of this run was saved in " + dataDir);
        return 1;
    }
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Ok()) return Usage(parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText(TUMBLEBOT_VERSION).c_str(), stdout);
        return 0;
    }

    std::vector<ScriptEvent> script;
    if (!options.inputScript.empty()) {
        InputScriptResult loaded = LoadInputScript(options.inputScript);
        if (!loaded.Ok()) return Usage(loaded.error);
        script = std::move(loaded.events);
    }
    if (!options.logFile.empty()) {
        std::string error;
        if (!Engine::Log::OpenFile(options.logFile, &error)) return Usage(error);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A closed terminal is a way out like any other: save first.
    std::signal(SIGHUP, OnSignal);
    int status = 1;
    try {
        status = RunGame(options, std::move(script));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("fatal: ") + e.what());
        status = 1;
    }
    Engine::Log::CloseFile();
    return status;
}

}  // namespace App
