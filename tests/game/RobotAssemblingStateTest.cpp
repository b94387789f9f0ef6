// The grid phase state in the started game: Start with and without a buildable robot, the settings
// switches, what each entry sets up, and the window events going dead once the state is left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/PartCellItem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Grid/Grid.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Models/VirtualCamera.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/VibrationController/IVibrationController.h"
#include "Shop/Shop.h"
#include "UI/InfoPopup.h"
#include "UI/SettingsCasualButton.h"
#include "UI/UI.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/StartedGame.h"
#include "support/TestSupport.h"

using namespace Vorplex;
using namespace TestSupport;

namespace {

// The state's two answers to Start, told apart by log line. The tests count them, so a count of
// one also shows that the click was handled once and not twice.
constexpr const char* kCantCreate = "Can't create robot";
constexpr const char* kEnterFalling = "GameStateMachine.Enter<RobotFallingState>";

// The shipped game in the grid phase, with what these tests read off the menu.
class Game : public StartedGame {
public:
    // Read from the button's own flag rather than from the state, so a check sees what the player
    // could press.
    bool StartActive() const { return Menu()->StartButton()->isInteractive; }
    std::string PopupText() const { return Menu()->InfoPopup()->text->text; }
    // The popup scales in and out, so its x scale stands for visibility: the tests take above 0.9
    // as shown and below 0.01 as hidden, after giving it frames to move.
    float PopupScale() const { return Menu()->InfoPopup()->transform()->localScale().x; }
};

// What a settings toggle's icon shows, told apart by picture and caption.
struct Look {
    std::string sprite;
    std::string caption;
    bool operator==(const Look&) const = default;
};

// Reads the picture and caption on display. With no caption object the text is left empty, and the
// look is then compared by its sprite.
Look Shown(const SettingsCasualButton* button, const Engine::Text* caption) {
    return {button->IconField()->sprite, caption ? caption->text : ""};
}
// The look the window is set up to show for one position of the switch. It blanks the caption
// under the same condition as Shown; otherwise a window without a caption object would never
// match, even with the right picture.
Look Of(const SettingsWindow::IconLook& look, const Engine::Text* caption) {
    return {look.sprite, caption ? look.caption : ""};
}

// One switch of the settings window, both halves: the service flag and the icon that shows it.
struct Switch {
    const char* name;
    // Asks the service and not the window, so that a wrong icon and a wrong flag fail separate
    // checks.
    std::function<bool(Game&)> enabled;
    // Flips the flag without raising the window's event, which leaves the icon out of date until
    // something refreshes it.
    std::function<void(Game&)> toggleService;
    // Raises the window's event, the same path that the state's handler listens on.
    std::function<void(Game&)> click;
    std::function<Look(Game&)> shown;
    std::function<Look(Game&, bool on)> expected;
};

// The functions capture nothing and take the game as an argument, so one row can be used with a
// game started after the table was built.
std::vector<Switch> Switches() {
    return {
        {"sound", [](Game& g) { return g.Sound()->IsSoundEnabled(); },
         [](Game& g) { g.Sound()->ToggleSounds(); },
         [](Game& g) { g.Settings()->OnSoundButtonClicked.Raise(); },
         [](Game& g) {
             SettingsWindow* w = g.Settings();
             return Shown(w->soundsButton.Get(), w->soundsIconCaption.Get());
         },
         [](Game& g, bool on) {
             SettingsWindow* w = g.Settings();
             return Of(on ? w->soundsOn : w->soundsOff, w->soundsIconCaption.Get());
         }},
        {"vibration", [](Game& g) { return g.Vibro()->IsVibroEnabled(); },
         [](Game& g) { g.Vibro()->ToggleVibro(); },
         [](Game& g) { g.Settings()->OnVibroButtonClicked.Raise(); },
         [](Game& g) {
             SettingsWindow* w = g.Settings();
             return Shown(w->vibroButton.Get(), w->vibroIconCaption.Get());
         },
         [](Game& g, bool on) {
             SettingsWindow* w = g.Settings();
             return Of(on ? w->vibroOn : w->vibroOff, w->vibroIconCaption.Get());
         }},
    };
}

TEST(RobotAssemblingStateStart, AGridWithoutABuildableRobotShowsTheReasonAndStays) {
    struct Case {
        const char* name;
        std::vector<Placement> parts;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty grid", {}, "No <b>body</b> found."},
        {"two bodies", {{0, 21}, {4, 0}}, "More than one <b>body</b> is found. Choose only one."},
    };
    // Each case gets a game of its own, so a popup or a state left by one refusal can't satisfy
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.Put(c.parts);
        ASSERT_EQ(game.Machine()->CurrentState(), game.Assembling());
        // The popup must not hold the reason beforehand, or the check after the click would pass
        // even if Start had done nothing.
        ASSERT_NE(game.PopupText(), c.reason);
        // Made after the game is set up, right before the click whose lines are to be counted.
        LogCapture log;

        game.Menu()->OnStartButtonClicked.Raise();
        game.session->Frames(30);  // the popup scales in
        EXPECT_EQ(game.PopupText(), c.reason);
        EXPECT_GT(game.PopupScale(), 0.9f) << "the popup is up";
        // One refusal and no entry into the run: the state stays because nothing was entered, not
        // because it was left and entered again.
        EXPECT_EQ(log.Count(kCantCreate), 1);
        EXPECT_EQ(log.Count(kEnterFalling), 0);
        EXPECT_EQ(game.Machine()->CurrentState(), game.Assembling());
        // Start has to stay usable, since the player is expected to correct the grid and press it
        // again.
        EXPECT_TRUE(game.StartActive());
    }
}

TEST(RobotAssemblingStateStart, ABuildableRobotLeavesForTheRunAndGreysStart) {
    Game game;
    game.Put(kFirstRobot);
    std::string reason;
    // The assembler is asked directly first. If the layout stops being buildable, the test ends
    // here with the assembler's reason instead of a puzzling wrong state below.
    ASSERT_TRUE(game.Adapter()->RobotAssembler()->CanCreateRobot(reason)) << reason;
    ASSERT_TRUE(game.StartActive());
    LogCapture log;

    game.Menu()->OnStartButtonClicked.Raise();
    // No frame has run since the click, so the change of state and the greying of Start both
    // happen inside the event.
    EXPECT_EQ(game.Machine()->CurrentState(), game.Falling());
    EXPECT_FALSE(game.StartActive());
    EXPECT_EQ(log.Count(kEnterFalling), 1);
    EXPECT_EQ(log.Count(kCantCreate), 0);
    // The same 30 frames in which the refused Start brings its popup up, so a popup that was
    // wrongly opened would have had time to grow.
    game.session->Frames(30);
    EXPECT_LT(game.PopupScale(), 0.01f) << "no reason to show";
}

TEST(RobotAssemblingStateSettings, AToggleShowsAtOnceAndEveryEntryRefreshesTheWindow) {
    for (const Switch& s : Switches()) {
        SCOPED_TRACE(s.name);
        Game game;
        // The starting position is read and not assumed. With a switch that begins on, the test
        // goes off, on, off behind the window, and on again.
        const bool initial = s.enabled(game);
        // The two looks must differ, or each comparison below would hold whichever way the switch
        // stood.
        ASSERT_NE(s.expected(game, true), s.expected(game, false));
        EXPECT_EQ(s.shown(game), s.expected(game, initial)) << "shown since the first entry";

        s.click(game);
        EXPECT_EQ(s.enabled(game), !initial);
        EXPECT_EQ(s.shown(game), s.expected(game, !initial));
        s.click(game);
        EXPECT_EQ(s.enabled(game), initial);
        EXPECT_EQ(s.shown(game), s.expected(game, initial));

        // Flipped behind the window's back; the next entry shows it.
        s.toggleService(game);
        // The state is entered while it is already the current one. The service now stands at the
        // opposite of initial, and the icon can catch up only through this entry, as no click was
        // raised.
        game.Machine()->Enter<RobotAssemblingState>();
        EXPECT_EQ(s.shown(game), s.expected(game, !initial));

        // Entered twice now: one click still flips the switch once.
        s.click(game);
        // If the second entry had added a second handler, this click would flip the flag twice and
        // leave it at the opposite of initial.
        EXPECT_EQ(s.enabled(game), initial);
        EXPECT_EQ(s.shown(game), s.expected(game, initial));
    }
}

TEST(RobotAssemblingStateSettings, SettingsOpensTheWindowAndCloseBringsBackTheMenu) {
    Game game;
    ASSERT_TRUE(game.Menu()->IsOpen());
    game.Menu()->OnSettingsButtonClicked.Raise();
    // Both windows are checked before a frame runs: the swap is made within the event and leaves
    // no moment with both open.
    EXPECT_TRUE(game.Settings()->IsOpen());
    EXPECT_FALSE(game.Menu()->IsOpen());
    game.session->Frames(30);

    game.Settings()->OnCloseButtonClicked.Raise();
    EXPECT_TRUE(game.Menu()->IsOpen());
    EXPECT_FALSE(game.Settings()->IsOpen());
    EXPECT_EQ(game.Machine()->CurrentState(), game.Assembling());
}

TEST(RobotAssemblingStateEnter, PointsTheCamerasAtTheGridAndOpensTheMenuReadyToBuild) {
    Game game;
    const auto items = game.Put({{0, 21}});
    ICameraManager* cameras = game.Cameras();
    // The state knows the cameras by index: 0 looks at the grid, 1 follows the robot, 2 shows the
    // finish.
    VirtualCamera* grid = cameras->GetCamera(0);
    VirtualCamera* follow = cameras->GetCamera(1);
    VirtualCamera* finish = cameras->GetCamera(2);

    // As a run leaves things: the follow camera on the robot and away from the grid, the menu closed
    // behind another window, Start grey, the parts hidden, the player's input off.
    game.Machine()->Enter<RobotFallingState>();
    cameras->SelectVirtualCamera(1);
    cameras->SetVirtualCameraTarget(1, items[0]->transform());
    // The offset is nonzero on each axis, so the position check after the entry can hold only if
    // the follow camera is really moved back.
    follow->transform()->SetPosition(grid->transform()->position() + Engine::Vector3{4.f, -9.f, 2.f});
    game.Ui()->ShowSettingsWindow();
    game.Menu()->DeactivateStartButton();
    game.Adapter()->RobotAssembler()->HideAllCellItems();
    game.Player()->Disable();
    game.session->Frames(30);
    // Proof that the arrangement took hold. Had the menu stayed open or the part visible, the
    // matching checks after the entry would prove nothing.
    ASSERT_FALSE(game.Menu()->IsOpen());
    ASSERT_FALSE(items[0]->gameObject()->activeSelf());

    game.Machine()->Enter<RobotAssemblingState>();
    // Selection is judged by rank: the grid camera must stand above both others, whatever the
    // numbers are.
    EXPECT_GT(grid->Priority(), follow->Priority());
    EXPECT_GT(grid->Priority(), finish->Priority());
    EXPECT_EQ(follow->Target(), nullptr);
    // No frame runs between the entry and these checks, so the position is set outright and not
    // eased towards.
    EXPECT_EQ(follow->transform()->position(), grid->transform()->position());
    EXPECT_TRUE(game.Menu()->IsOpen());
    EXPECT_FALSE(game.Settings()->IsOpen());
    EXPECT_TRUE(game.StartActive());
    EXPECT_TRUE(items[0]->gameObject()->activeSelf());
    EXPECT_TRUE(game.Player()->IsEnabled());
}

TEST(RobotAssemblingStateExit, WindowEventsNoLongerReachTheStateUntilItIsEnteredAgain) {
    Game game;
    // Kept in locals that the table's functions capture by reference. The table lives in the same
    // scope, so the references stay valid for the whole loop.
    const bool sound = game.Sound()->IsSoundEnabled();
    const bool vibro = game.Vibro()->IsVibroEnabled();
    struct Case {
        const char* name;
        std::function<void(Game&)> arrange;
        std::function<void(Game&)> raise;
        // What the state's handler would have changed.
        std::function<void(Game&)> expectUntouched;
    };
    // The cases share one game and their order matters. The close case opens the settings window
    // and leaves it open, so the settings case, which expects it closed, has to come before.
    const Case cases[] = {
        {"start", [](Game&) {}, [](Game& g) { g.Menu()->OnStartButtonClicked.Raise(); },
         [](Game& g) {
             EXPECT_EQ(g.Machine()->CurrentState(), g.Falling());
             // The grid is empty, so a handler still listening would refuse and bring up the
             // popup. The unchanged state alone would not show that.
             EXPECT_LT(g.PopupScale(), 0.01f);
         }},
        {"settings", [](Game&) {}, [](Game& g) { g.Menu()->OnSettingsButtonClicked.Raise(); },
         [](Game& g) { EXPECT_FALSE(g.Settings()->IsOpen()); }},
        {"close", [](Game& g) { g.Ui()->ShowSettingsWindow(); },
         [](Game& g) { g.Settings()->OnCloseButtonClicked.Raise(); },
         [](Game& g) { EXPECT_FALSE(g.Menu()->IsOpen()); }},
        {"sound", [](Game&) {}, [](Game& g) { g.Settings()->OnSoundButtonClicked.Raise(); },
         [&](Game& g) { EXPECT_EQ(g.Sound()->IsSoundEnabled(), sound); }},
        {"vibration", [](Game&) {}, [](Game& g) { g.Settings()->OnVibroButtonClicked.Raise(); },
         [&](Game& g) { EXPECT_EQ(g.Vibro()->IsVibroEnabled(), vibro); }},
    };
    // Entered straight through the machine, because Start would refuse the empty grid.
    game.Machine()->Enter<RobotFallingState>();
    // The run opens the HUD; the menu brought back over it still raises its events.
    game.Ui()->ShowMainMenu();
    game.session->Frames(30);
    // The menu must really be open, as the settings case relies on it and the close case needs it
    // to be hidden by its own arrangement.
    ASSERT_TRUE(game.Menu()->IsOpen());
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(game);
        c.raise(game);
        game.session->Frames(30);
        c.expectUntouched(game);
    }
    // Covers the whole loop: the start case raised its event and no refusal was logged.
    EXPECT_EQ(log.Count(kCantCreate), 0);

    // Entered again, Start on the empty grid is heard once more, and only once.
    game.Machine()->Enter<RobotAssemblingState>();
    game.Menu()->OnStartButtonClicked.Raise();
    // A count of zero would mean that entering no longer subscribes, and two that the earlier
    // subscription was never dropped.
    EXPECT_EQ(log.Count(kCantCreate), 1);
}

}  // namespace
