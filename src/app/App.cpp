#include "App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <optional>
#include <thread>
#include "Autoplay/Autoplayer.h"
#include "Autoplay/BalanceReport.h"
#include "InputRecorder.h"

#include "AssetsFolder.h"
#include "AudioContent.h"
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
#include "engine/platform/ImGuiOverlay.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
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
    if (!options.headless) Engine::Window::PrepareDriver();
    // The game's sounds are computed while the data is read and the window opens.
    std::future<void> sounds = std::async(std::launch::async, [] { Content::ShippedSounds(); });
    std::string error;
    const Content::AssetsSearch assets = Content::FindGameAssets();
    if (assets.found.empty()) {
        std::fprintf(stderr, "tumblebot: %s\n", assets.Message().c_str());
        return 1;
    }
    auto data = Content::LoadContentData(assets.found, &error);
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
    settings.dev = options.dev;

    std::unique_ptr<Engine::Window> window;
    if (!options.headless) {
        Engine::WindowSettings ws;
        ws.width = options.windowWidth;
        ws.height = options.windowHeight;
        ws.fullscreen = options.fullscreen;
        // The renderer multisamples the 3D view itself, so the quality can change while the game runs.
        ws.multisamples = 0;
        window = Engine::Window::Open(ws, &error);
        if (!window) Engine::Log::Warning("no display available (" + error + "); running headless");
    }
    if (!window && !options.screenshots.empty())
        Engine::Log::Warning("--screenshot needs the window; no screenshots are written when headless");
    if (!options.dumpLayouts.empty())
        Engine::Log::Warning("--dump-layout comes with the user interface; ignored");

    // The recording is opened first: a path that cannot be written is a bad argument, found before the
    // data dir is touched.
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordInput.empty()) {
        recorder = std::make_unique<InputRecorder>(settings.seed);
        if (!recorder->Open(options.recordInput, &error)) return Usage(error);
    }
    std::unique_ptr<Autoplayer> autoplayer;
    if (options.autoplay)
        autoplayer = std::make_unique<Autoplayer>(*options.autoplay, options.levels, settings.seed,
                                                  RobotPlanner(data->grid, data->catalogue),
                                                  options.windowWidth, options.windowHeight);
    std::unique_ptr<BalanceReport> report =
        options.balanceReport.empty() ? nullptr : std::make_unique<BalanceReport>();
    std::vector<ScriptEvent> botEvents;
    // Said once, here, rather than at every save: the game is played all the same, but keeps nothing.
    std::string unwritable;
    const bool writable = Engine::DataDir::CheckWritable(dataDir, &unwritable);
    if (!writable)
        Engine::Log::Error("the data folder " + dataDir + " cannot be written (" + unwritable +
                           "); nothing of this run will be saved");

    // Sound comes with the window, once it shows its first frame; a headless run has none.
    settings.audioDevice = false;
    GameSession session(settings, std::move(*data));
    if (!writable) Engine::DataDir::MarkUnwritable();
    InputScriptPlayer player(std::move(script));
    // Played, replayed and recorded input all run on the fixed clock, so a recording replays exactly;
    // the window feeds input only when a person plays.
    const bool scripted = !options.inputScript.empty() || autoplayer || recorder;
    const bool windowInput = options.inputScript.empty() && !autoplayer;
    FrameStats stats(options.stats ? (options.frames ? *options.frames : 60 * 60) : 0);
    using Clock = std::chrono::steady_clock;
    const auto epoch = Clock::now();
    auto seconds = [&epoch] { return std::chrono::duration<double>(Clock::now() - epoch).count(); };
    // Where the frame's update ends and its user interface begins: the cameras have followed their
    // targets and the layout comes next.
    double uiStart = 0.0;

    // How finely frames are drawn: the option, else the player's choice. A scripted run on its own
    // draws at a fixed quality, so its screenshots come out the same on any machine.
    Engine::GraphicsQuality& quality = Engine::GraphicsQuality::Shared();
    {
        std::optional<Engine::QualitySetting> chosen = Engine::GraphicsQuality::ParseSetting(options.quality);
        if (!chosen) {
            std::string stored;
            chosen = Engine::GraphicsQuality::StoredSetting(&stored);
            if (!chosen) {
                Engine::Log::Warning("preferences: unknown " +
                                     std::string(Engine::GraphicsQuality::kPreferenceKey) + " \"" + stored +
                                     "\"; drawing at auto");
                chosen = Engine::QualitySetting::Auto;
            }
            if (scripted && *chosen == Engine::QualitySetting::Auto) chosen = Engine::QualitySetting::High;
        }
        quality.SetSetting(*chosen);
        quality.Reset();
        // Auto begins next to where it had settled when the game last closed: a machine that needed a
        // lower step does not stutter down through all the steps above it at the start of every session.
        if (quality.Setting() == Engine::QualitySetting::Auto) {
            std::string stored;
            if (const std::optional<int> step = Engine::GraphicsQuality::StoredStep(&stored))
                quality.ResumeFrom(*step);
            else
                Engine::Log::Warning(
                    "preferences: " + std::string(Engine::GraphicsQuality::kStepPreferenceKey) + " " +
                    stored + " is no step; starting at the top");
        }
    }
    // What the renderers draw at: set before the first frame and whenever the step changes.
    std::optional<Engine::RenderQuality> drawnAt;
    // Whether this frame's view and interface were laid from the kept picture of the last ones.
    bool pictured = false;

    std::unique_ptr<Engine::Renderer> renderer =
        window ? Engine::CreateOpenGLRenderer() : Engine::CreateNullRenderer();
    // The user interface is drawn over the 3D view in the same frame.
    std::unique_ptr<Engine::UiRenderer> uiRenderer =
        window ? std::make_unique<Engine::UiRenderer>() : nullptr;
    // The developer tools draw over everything in a window; headless they run on the null GUI.
    std::unique_ptr<Engine::ImGuiOverlay> overlay =
        window && options.dev ? Engine::ImGuiOverlay::Create() : nullptr;
    Engine::ImmediateGui::Install(overlay.get());
    session.Runtime().OnCameraRig.Subscribe([&] { uiStart = seconds(); });
    session.Runtime().OnRender.Subscribe([&] {
        double t = seconds();
        stats.Add(FramePart::Ui, t - uiStart);
        if (!window) return;
        // The session keeps the camera on the game's area of the window.
        Engine::Camera* camera = Engine::Camera::Main();
        const int w = window->Width(), h = window->Height();
        // The interface's layer is brought up to date first: a software renderer draws it while the view
        // is being described, and it is ready by the time it is laid on the window. Brought up to date
        // after the view, it was queued behind it and the window waited for both.
        uiRenderer->Prepare(w, h);
        const double prepared = seconds();
        stats.Add(FramePart::Ui, prepared - t);
        if (camera)
            renderer->DrawView(*camera, w, h);
        else
            renderer->Clear(w, h);
        const double drawn = seconds();
        stats.Add(FramePart::Render, drawn - prepared);
        // A still view and the interface over it come from one kept picture where they can; otherwise the
        // view is put on the window, and the interface over it.
        const Engine::Renderer::KeptView still =
            camera ? renderer->StillView(w, h) : Engine::Renderer::KeptView{};
        pictured = uiRenderer->RenderOverStillView(still.texture, still.revision, w, h);
        if (camera && !pictured) renderer->ShowView(w, h);
        const double rendered = seconds();
        stats.Add(FramePart::Render, rendered - drawn);
        if (!pictured) uiRenderer->Render(w, h);
        // What the finger holds stays in sight over the panels.
        if (camera) renderer->RenderOverUi(*camera, w, h);
        if (overlay) overlay->Pass(w, h);
        stats.Add(FramePart::Ui, seconds() - rendered);
    });
    if (window)
        window->OnFocusChanged.Subscribe([&](bool focus) {
            if (recorder) recorder->Focus(focus);
            session.Runtime().SetApplicationFocus(focus);
        });

    sounds.wait();
    session.Start();
    if (!writable) ShowUnsavedNotice(session.Runtime().Scenes());

    // Headless and scripted runs use the fixed 1/60 s clock, so a script repeats exactly in a window too;
    // a played window measures real time. Anything but a bare headless run is paced to 60 frames a second.
    constexpr double kStep = 1.0 / 60.0;
    const bool paced = !options.headless;
    auto nextFrame = std::chrono::steady_clock::now();
    auto lastFrame = nextFrame;
    std::uint64_t frame = 0;
    for (; !options.frames || frame < *options.frames; ++frame) {
        if (recorder) recorder->SetFrame(frame);
        if (quitSignal) break;
        const double frameStart = seconds();
        stats.BeginFrame(frameStart);
        if (window && !(drawnAt == quality.Current())) {
            drawnAt = quality.Current();
            renderer->SetQuality(*drawnAt);
            uiRenderer->SetSoftShadows(drawnAt->softShadows);
        }
        if (window) {
            window->PollEvents(Engine::Input::State(), windowInput);
            if (window->CloseRequested()) break;
        }
        bool quit = false;
        for (const ScriptEvent& e : player.EventsFor(frame)) {
            const bool focus =
                e.kind == ScriptEvent::Kind::FocusLost || e.kind == ScriptEvent::Kind::FocusGained;
            if (recorder && focus) recorder->Focus(e.kind == ScriptEvent::Kind::FocusGained);
            if (!session.Apply(e)) quit = true;
        }
        if (autoplayer) {
            if (autoplayer->Done()) quit = true;
            botEvents.clear();
            autoplayer->Play(frame, botEvents);
            for (const ScriptEvent& e : botEvents) session.Apply(e);
        }
        if (quit || session.Runtime().QuitRequested()) break;

        auto now = std::chrono::steady_clock::now();
        double dt = (window && !scripted) ? std::chrono::duration<double>(now - lastFrame).count() : kStep;
        if (frame == 0) dt = kStep;
        lastFrame = now;
        const double updateStart = seconds();
        stats.Add(FramePart::Events, updateStart - frameStart);
        uiStart = updateStart;
        session.Frame(static_cast<float>(dt));
        if (report) report->Observe();
        // Update is what the frame's step took besides its user interface and render: the update proper,
        // and the destruction and scene loads at the frame's end.
        stats.Add(FramePart::Update, seconds() - updateStart - stats.PartSoFar(FramePart::Ui) -
                                         stats.PartSoFar(FramePart::Render));

        for (const FrameOutput& dump : options.dumpLayouts) {
            if (dump.frame != frame) continue;
            std::string dumpError;
            int w = window ? window->Width() : options.windowWidth;
            int h = window ? window->Height() : options.windowHeight;
            if (!WriteLayoutDump(dump.path, frame, w, h, &dumpError))
                Engine::Log::Error("layout dump " + dump.path + ": " + dumpError);
        }
        bool shotTaken = false;
        if (window) {
            for (const FrameOutput& shot : options.screenshots)
                if (shot.frame == frame) {
                    WriteScreenshot(*renderer, *window, shot.path);
                    shotTaken = true;
                }
            const double presentStart = seconds();
            window->Present();
            stats.Add(FramePart::Present, seconds() - presentStart);
            // The devices that take a while to ask for come after the first frame is on screen: the
            // sound card, and a controller or another device that can rumble the haptic patterns.
            if (frame == 1) {
                session.OpenAudioDevice();
                Engine::Haptics::Instance().OpenDevice();
            }
        }
        const double frameEnd = seconds();
        const bool curtainLifted = session.CurtainLifted();
        stats.EndFrame(frameEnd, dt, curtainLifted);
        // Start-up and a frame that wrote a screenshot say nothing about how the game draws, and neither
        // does one laid from the kept picture: that costs about the same at every step.
        if (window && curtainLifted && !shotTaken && !pictured) quality.Observe(frameEnd - frameStart);
        pictured = false;
        if (paced) {
            nextFrame += std::chrono::microseconds(16667);
            if (nextFrame < std::chrono::steady_clock::now()) nextFrame = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(nextFrame);
        }
    }

    if (recorder) {
        recorder->SetFrame(frame);
        recorder->Quit();
    }
    if (report) {
        const std::string title = "Autoplay " + options.autoplay->Name();
        if (!report->Write(options.balanceReport, title, &error))
            Engine::Log::Error("balance report: " + error);
        else
            Engine::Log::Info("Balance report written to " + options.balanceReport + ": " +
                              report->Summary());
    }
    // Leaving is a focus loss first, so the game saves exactly as when a phone leaves the app.
    session.Quit();
    // Where auto settled is what the next start resumes from; written only when it moved.
    if (window && writable && quality.Setting() == Engine::QualitySetting::Auto &&
        Engine::GraphicsQuality::StoredStep() != quality.Step()) {
        Engine::Preferences& prefs = Engine::Preferences::Default();
        prefs.SetInt(Engine::GraphicsQuality::kStepPreferenceKey, quality.Step());
        prefs.Save();
    }
    Engine::ImmediateGui::Install(nullptr);
    Engine::Haptics::Instance().CloseDevice();
    stats.EndRun(seconds());
    if (options.stats) std::fputs(stats.Report(window != nullptr).c_str(), stdout);
    // A run that tried to keep something and kept nothing at all did not end well.
    if (Engine::DataDir::WritesFailed() > 0 && Engine::DataDir::WritesDone() == 0) {
        Engine::Log::Error("nothing of this run was saved in " + dataDir);
        return 1;
    }
    return autoplayer && autoplayer->GaveUp() ? 1 : 0;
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
