#include "GameSession.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ImmediateGui.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace App {

GameSession::GameSession(const Settings& settings, Content::ContentData data)
    : settings_(settings), audio_(Engine::AudioSettings{settings.audioDevice}), content_(std::move(data)) {
    Engine::DataDir::Set(settings.dataDir);
    // What a killed run was writing is of no use: nothing of it ever replaced a file.
    Engine::RemoveStaleTempFilesIn(Engine::DataDir::Get());
    Engine::SaveFile::ResetDefault();
    Engine::Preferences::ResetDefault();
    Engine::Random::Seed(settings.seed);
    Engine::PublisherSdk::Instance().Reset();
    Engine::Haptics::Instance().Reset();
    Engine::Input& input = Engine::Input::State();
    input.Reset();
    input.SetScreenSize(settings.windowWidth, settings.windowHeight);
    // The game is laid out for one shape; a wider window shows it in a centred column.
    Engine::Screen::SetMaxAspect(content_.Data().screenAspect);

    runtime_.OnAfterUpdate.Subscribe([this] {
        assets_.Update();
        Engine::PublisherSdk::Instance().Update();
        Engine::Haptics::Instance().Update(Engine::Time::UnscaledDeltaTime());
    });
    content_.SetDeveloperTools(settings.dev);
    content_.Register(runtime_.Scenes(), assets_);
    if (settings.dev) {
        // Taken now, so the log console holds the lines from the start.
        Engine::ImmediateGui& gui = Engine::ImmediateGui::Current();
        (void)gui;
        // Without a drawing GUI the passes still run, after the frame's updates, so the tools work in
        // tests and scripted runs alike.
        runtime_.OnAfterUpdate.Subscribe([this] {
            Engine::ImmediateGui& current = Engine::ImmediateGui::Current();
            if (!current.DrawsInRender()) current.Pass(settings_.windowWidth, settings_.windowHeight);
        });
    }
}

GameSession::~GameSession() {
    // Scenes go while the asset system they may release into still exists.
    runtime_.Scenes().UnloadAll();
    Engine::PublisherSdk::Instance().Reset();
    Engine::Screen::SetMaxAspect(0.f);
}

void GameSession::Start() {
    runtime_.Scenes().LoadScene(Content::GameContent::InitialSceneName);
}

void GameSession::Frame(float seconds) {
    // The cameras see the game's area of the window as the input state sizes it, with or without a
    // window, so the 3D view, the UI and the layout dump agree in any window shape.
    const Engine::Rect area = Engine::Screen::GameRect();
    for (Engine::Camera* camera : Engine::Camera::AllCameras()) {
        camera->pixelX = static_cast<int>(area.x);
        camera->pixelY = static_cast<int>(area.y);
        camera->pixelWidth = static_cast<int>(area.width);
        camera->pixelHeight = static_cast<int>(area.height);
    }
    runtime_.Frame(seconds);
    Engine::Input::State().BeginFrame();
}

bool GameSession::Apply(const ScriptEvent& e) {
    Engine::Input& input = Engine::Input::State();
    // Scripts use window pixels from the top left; the engine's origin is the bottom left. The window's
    // height as it is now: a full-screen or resized window is not the size asked for.
    Engine::Vector2 p{e.x, static_cast<float>(input.ScreenHeight()) - e.y};
    switch (e.kind) {
        case ScriptEvent::Kind::PointerDown:
            input.SetMousePosition(p);
            input.SetMouseButton(true);
            break;
        case ScriptEvent::Kind::PointerMove:
            input.SetMousePosition(p);
            break;
        case ScriptEvent::Kind::PointerUp:
            input.SetMousePosition(p);
            input.SetMouseButton(false);
            break;
        case ScriptEvent::Kind::Touch: {
            static constexpr Engine::TouchPhase phases[] = {
                Engine::TouchPhase::Began, Engine::TouchPhase::Moved, Engine::TouchPhase::Ended,
                Engine::TouchPhase::Canceled};
            input.SetTouch(e.touchId, phases[static_cast<int>(e.phase)], p);
            break;
        }
        case ScriptEvent::Kind::Key:
            input.SetKey(e.key, e.keyDown);
            break;
        case ScriptEvent::Kind::FocusLost:
            runtime_.SetApplicationFocus(false);
            break;
        case ScriptEvent::Kind::FocusGained:
            runtime_.SetApplicationFocus(true);
            break;
        case ScriptEvent::Kind::Quit:
            return false;
    }
    return true;
}

bool GameSession::CurtainLifted() {
    if (curtainLifted_) return true;
    for (Engine::Scene* scene :
         {&runtime_.Scenes().DontDestroyOnLoadScene(), runtime_.Scenes().GetActiveScene()}) {
        if (!scene) continue;
        if (Engine::GameObject* curtain = scene->Find("Bootstrap/Services/LoadingCurtain"))
            curtainLifted_ = !curtain->activeSelf();
    }
    return curtainLifted_;
}

}  // namespace App
