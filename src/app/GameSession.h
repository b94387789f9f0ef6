#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ContentData.h"
#include "GameContent.h"
#include "InputScript.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AssetAddressing.h"

namespace App {

// One run of the game: the engine, the content and the data dir, wired the same way for the program and
// for the tests that drive it frame by frame.
class GameSession {
public:
    struct Settings {
        std::string dataDir;
        std::uint64_t seed = 0;
        int windowWidth = 540;
        int windowHeight = 960;
        // Sound through the system's device (SDL); without, the silent device.
        bool audioDevice = false;
        // The developer tools (debug panel, overlay, log console).
        bool dev = false;
    };

    GameSession(const Settings& settings, Content::ContentData data);
    ~GameSession();

    // Opens the first scene, whose bootstrap starts the game.
    void Start();
    void Frame(float seconds = 1.f / 60.f);
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Feeds one script event into the coming frame; false for a quit.
    bool Apply(const ScriptEvent& event);
    // Leaving: a focus loss first, so the game saves as when a phone leaves the app, whatever the focus
    // was before (a repeated loss while playing would otherwise go unnoticed and keep nothing).
    void Quit() { runtime_.LeaveApplication(); }

    // Sound through the system's device from now on (see Settings::audioDevice for opening it at once).
    void OpenAudioDevice() { audio_.OpenDevice(); }
    // Whether the start-up's loading curtain has faded off the screen (and stays so once it has).
    bool CurtainLifted();

    Engine::Runtime& Runtime() { return runtime_; }
    Engine::AssetAddressing& Assets() { return assets_; }

private:
    Settings settings_;
    Engine::Runtime runtime_;
    Engine::AssetAddressing assets_;
    Engine::PhysicsWorld physics_;
    Engine::AudioSystem audio_;
    Content::GameContent content_;
    bool curtainLifted_ = false;
};

}  // namespace App
