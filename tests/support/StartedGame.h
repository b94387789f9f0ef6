#pragma once
// The shipped game started in a fresh data dir and run into the grid phase, with shortcuts to its
// services and a finger for the run: parts put straight onto cells, Start pressed, the pointer held and
// released on the scene, and the robot of the run read as a player sees it.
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
#include "UI/UI.h"
#include "UI/Windows/HUD.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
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

    // The finger on the scene, or lifted; each takes one frame.
    void Hold() { Pointer(App::ScriptEvent::Kind::PointerDown); }
    void Release() { Pointer(App::ScriptEvent::Kind::PointerUp); }

    TempDir dir;
    std::unique_ptr<App::GameSession> session;

private:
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
