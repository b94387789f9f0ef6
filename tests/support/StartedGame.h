#pragma once
// The shipped game started in a fresh data dir and run into the grid phase, with shortcuts to its
// services and a finger for the run: parts put straight onto cells, Start pressed, the pointer held and
// released on the scene, and the robot of the run read as a player sees it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/PartCellItem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "GameSession.h"
#include "Grid/Grid.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Models/Robot/Robot.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/VibrationController/IVibrationController.h"
#include "Shop/Shop.h"
#include "Tutorials/TutorialViewVideo.h"
#include "UI/UI.h"
#include "UI/Windows/HUD.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

namespace TestSupport {

struct Placement {
    int shopId;
    int cell;
};

// Body 0 at 21, head 1 above it at 33, legs 3 under it at 8 and 9: the first level's robot.
inline const std::vector<Placement> kFirstRobot = {{0, 21}, {1, 33}, {3, 8}, {3, 9}};

class StartedGame {
public:
    // A point of the scene with nothing of the run's HUD over it.
    static constexpr float kSceneX = 270.f;
    static constexpr float kSceneY = 560.f;

    // Run into the grid phase, unless told to leave the frames to the caller.
    explicit StartedGame(std::uint64_t seed = 1, int warmUpFrames = 180, bool audioDevice = false)
        : session(StartGame(dir.Path(), seed, audioDevice)) {
        session->Frames(warmUpFrames);
    }

    Vorplex::ServicesLocator& Locator() const { return *Vorplex::ServicesLocator::Instance(); }
    Vorplex::GameStateMachine* Machine() const { return Locator().GetService<Vorplex::GameStateMachine>(); }
    Vorplex::UI* Ui() const { return Locator().GetService<Vorplex::IUIFactory>()->UI(); }
    Vorplex::MainMenu* Menu() const { return Ui()->MainMenu(); }
    Vorplex::SettingsWindow* Settings() const { return Ui()->SettingsWindow(); }
    Vorplex::HUD* Hud() const { return Ui()->HUD(); }
    Vorplex::AssemblingSystemAdapter* Adapter() const {
        return Locator().GetService<Vorplex::AssemblingSystemAdapter>();
    }
    Vorplex::RobotAssembler* Assembler() const { return Adapter()->RobotAssembler(); }
    Vorplex::Robot* Robot() const { return Assembler()->CurrentRobot(); }
    Vorplex::ISoundManager* Sound() const { return Locator().GetService<Vorplex::ISoundManager>(); }
    Vorplex::IVibrationController* Vibro() const {
        return Locator().GetService<Vorplex::IVibrationController>();
    }
    Vorplex::ICameraManager* Cameras() const { return Locator().GetService<Vorplex::ICameraManager>(); }
    Vorplex::IPlayerController* Player() const { return Locator().GetService<Vorplex::IPlayerController>(); }
    Vorplex::ILevelsGenerator* Levels() const { return Locator().GetService<Vorplex::ILevelsGenerator>(); }
    Vorplex::PlayerProgress& Progress() const {
        return Locator().GetService<Vorplex::IPlayerProgressManager>()->GetPlayerProgress();
    }
    Vorplex::IState* Assembling() const { return Machine()->GetState<Vorplex::RobotAssemblingState>(); }
    Vorplex::IState* Falling() const { return Machine()->GetState<Vorplex::RobotFallingState>(); }
    Vorplex::IState* Current() const { return Machine()->CurrentState(); }

    // Straight onto the cells, as a finished drop leaves them; a few frames for the connections.
    std::vector<Vorplex::AssemlblingSystem::PartCellItem*> Put(const std::vector<Placement>& placements) {
        Vorplex::AssemlblingSystem::AssemblingSystem* system = Adapter()->AssemblingSystem();
        std::vector<Vorplex::AssemlblingSystem::PartCellItem*> items;
        for (const Placement& p : placements) {
            Vorplex::AssemlblingSystem::PartCellItem* item =
                system->CreatePartFrom(system->Shop()->GetShopItem(p.shopId));
            item->AttachTo(system->Grid()->GetCell(p.cell));
            items.push_back(item);
        }
        session->Frames(10);
        return items;
    }

    // Start, as the button raises it.
    void PressStart() { Menu()->OnStartButtonClicked.Raise(); }

    // The first level's video hint that is up (shown and not yet closed), if any.
    Vorplex::TutorialViewVideo* OpenVideoHint() const {
        for (Vorplex::TutorialViewVideo* view :
             {Hud()->tutorialViewVideoSpin.Get(), Hud()->tutorialViewVideoHead.Get()})
            if (view && !view->IsClosed() && view->gameObject()->activeInHierarchy()) return view;
        return nullptr;
    }
    // From now on a video hint is closed the frame it shows, as by its button (for tests of other things
    // that run the first level, where the hint would pause the game).
    void CloseVideoHintsAsTheyShow() {
        session->Runtime().OnAfterUpdate.Subscribe([this] {
            if (Vorplex::TutorialViewVideo* view = OpenVideoHint())
                if (Vorplex::HyperCasualButton* close = view->closeButton.Get()) close->OnClickUp().Raise();
        });
    }
    // A player's tap on the close button of a video hint that is up, over three frames: this frame's
    // events, none while no hint is up. While it taps, the finger on the scene waits.
    std::vector<App::ScriptEvent> HintTapEvents() {
        std::vector<App::ScriptEvent> events;
        if (hintTapStep == 0) {
            Vorplex::TutorialViewVideo* view = OpenVideoHint();
            Vorplex::HyperCasualButton* close = view ? view->closeButton.Get() : nullptr;
            if (!close) return events;
            const Engine::Rect r =
                close->gameObject()->GetComponent<Engine::RectTransform>()->ScreenRectTopLeft(
                    static_cast<float>(GameHeight()));
            hintTapX = std::round(r.x + r.width * 0.5f);
            hintTapY = std::round(r.y + r.height * 0.5f);
            events.push_back(PointerEvent(App::ScriptEvent::Kind::PointerDown, hintTapX, hintTapY));
            hintTapStep = 1;
        } else if (++hintTapStep == 3) {
            events.push_back(PointerEvent(App::ScriptEvent::Kind::PointerUp, hintTapX, hintTapY));
            hintTapStep = 0;
        }
        return events;
    }
    bool TappingHint() const { return hintTapStep > 0; }
    static App::ScriptEvent PointerEvent(App::ScriptEvent::Kind kind, float x, float y) {
        App::ScriptEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        return e;
    }
    static int GameHeight() { return 960; }

    // The finger on the scene, or lifted; each takes one frame.
    void Hold() { Pointer(App::ScriptEvent::Kind::PointerDown); }
    void Release() { Pointer(App::ScriptEvent::Kind::PointerUp); }

    TempDir dir;
    std::unique_ptr<App::GameSession> session;

    // What the finger on the scene should be doing (held or not), kept while a hint's tap takes the pointer.
    bool fingerWanted = false;

private:
    int hintTapStep = 0;
    float hintTapX = 0.f, hintTapY = 0.f;

    void Pointer(App::ScriptEvent::Kind kind) {
        App::ScriptEvent e;
        e.kind = kind;
        e.x = kSceneX;
        e.y = kSceneY;
        session->Apply(e);
        session->Frame();
    }
};

}  // namespace TestSupport
