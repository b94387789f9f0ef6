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
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/SaveFile.h"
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

    if (!options.screenshots.empty() || !options.dumpLayouts.empty())
        Engine::Log::Warning(
            "screenshots and layout dumps come with the renderer and the user interface; ignored");
    const bool realTime = !options.headless;
    if (realTime) Engine::Log::Info("no window front-end in this build; running headless in real time");

    GameSession session(settings, std::move(*data));
    InputScriptPlayer player(std::move(script));
    FrameStats stats(options.stats ? (options.frames ? *options.frames : 60 * 60) : 0);

    session.Start();

    constexpr float kStep = 1.f / 60.f;
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (quitSignal) break;
        bool quit = false;
        for (const ScriptEvent& e : player.EventsFor(frame))
            if (!session.Apply(e)) quit = true;
        if (quit || session.Runtime().QuitRequested()) break;

        auto start = std::chrono::steady_clock::now();
        session.Frame(kStep);
        stats.AddUpdate(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        if (realTime) {
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
    }

    // Leaving is a focus loss first, so the game saves exactly as when a phone leaves the app.
    session.Quit();
    if (options.stats) std::fputs(stats.Report().c_str(), stdout);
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
