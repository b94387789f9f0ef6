// The start-up from the first scene to the first playable frame, run in-process frame by frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ISaveable.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/InitializationState.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Models/Level.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/UI.h"
#include "engine/core/Task.h"
#include "engine/core/TypeName.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "support/TestSupport.h"

using namespace Vorplex;
using namespace TestSupport;

namespace {

// The instance is looked up on each call and not kept, since the tests start one session after
// another. It is dereferenced unchecked, so a session must have been started.
ServicesLocator& Locator() {
    return *ServicesLocator::Instance();
}

// Comparing whole lists catches a missing, extra or moved service alike. A new service therefore
// has to be added here at the very place where it is registered.
TEST(StartupSpine, RegistersTheTwentySevenServicesInTheirFixedOrder) {
    TempDir dir;
    auto game = StartGame(dir.Path());
    const std::vector<std::string> expected = {"GameStateMachine",
                                               "ICoroutineRunner",
                                               "ISceneLoader",
                                               "ISaveLoadManager",
                                               "IPlayerProgressManager",
                                               "IGameManager",
                                               "IInputController",
                                               "ICameraManager",
                                               "IInputJoyStick",
                                               "IPlayerController",
                                               "ICurrencyController",
                                               "IAssetsProvider",
                                               "ILevelsGenerator",
                                               "IVibrationController",
                                               "ISoundManager",
                                               "IEffectsFactory",
                                               "IUIFactory",
                                               "ScoreTextSpawner",
                                               "ISDKManager",
                                               "ILoadingCurtainManager",
                                               "AssetsHolder",
                                               "IGameFactory",
                                               "AssemblingSystemAdapter",
                                               "IUpdateProvider",
                                               "ITimeController",
                                               "ITutorialManager",
                                               "NewRecordManager"};
    EXPECT_EQ(Locator().KeyNames(), expected);
    // A key can be listed with no object behind it, which the names alone would not show.
    for (std::size_t i = 0; i < Locator().Count(); ++i)
        EXPECT_NE(Locator().EntryAt(i), nullptr) << expected[i];
    // ISaveable is not one of the keys above, and asking for such a type throws instead of
    // returning null.
    EXPECT_THROW(Locator().GetService<ISaveable>(), std::logic_error);
}

TEST(StartupSpine, ReachesTheGridPhaseAnnouncingItTwiceAndTheInitializationNever) {
    TempDir dir;
    // The capture starts before the game, so that the states entered during StartGame are counted
    // too.
    LogCapture log;
    auto game = StartGame(dir.Path());
    auto* machine = Locator().GetService<GameStateMachine>();
    std::vector<std::string> announced;
    // The subscription comes after StartGame and so hears what is announced from then on. typeid
    // on the dereferenced state gives its actual class, not IState.
    machine->OnStateChanged.Subscribe(
        [&](IState* s) { announced.push_back(Engine::ShortTypeName(typeid(*s))); });
    game->Frames(120);
    EXPECT_NE(dynamic_cast<RobotAssemblingState*>(machine->CurrentState()), nullptr);
    // One entry into the state is announced twice: the log count below stays at 1 for the same
    // state. InitializationState is entered as well but is missing from this list.
    EXPECT_EQ(announced, (std::vector<std::string>{"RobotAssemblingState", "RobotAssemblingState"}));
    for (const char* s : {"BootstrapState", "LoadingState", "InitializationState", "RobotAssemblingState"})
        EXPECT_EQ(log.Count(std::string("GameStateMachine.Enter<") + s + ">"), 1) << s;
    EXPECT_EQ(log.Count("OnQuillonReady"), 1);

    // The stored level replaced the scene's placeholder; the user interface came from its template.
    auto* levels = Locator().GetService<ILevelsGenerator>();
    // This is asserted because the next line goes through the current level's pointer.
    ASSERT_TRUE(levels->IsLevelSpawned());
    EXPECT_EQ(levels->CurrentLevel()->gameObject()->name(), "Level_Start_01");
    EXPECT_EQ(Engine::SceneManager::Current()->GetActiveScene()->Find("Level"), nullptr);
    auto* ui = Locator().GetService<IUIFactory>()->UI();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsConstructed());
}

// Whichever of the level spawn and the SDK's readiness comes last starts the initialization, once.
TEST(StartupSpine, InitializationStartsOnceWhicheverFinishesLast) {
    struct Case {
        const char* name;
        int loadFrames;  // a slow level load makes the level the last one
    };
    // The load takes 1 frame in one case and 90 in the other, and the 200 frames run below leave
    // room for both to reach the grid phase.
    for (const Case c : {Case{"sdk last", 1}, Case{"level last", 90}}) {
        TempDir dir;
        LogCapture log;
        App::GameSession::Settings settings;
        settings.dataDir = dir.Path().string();
        App::GameSession game(settings, ShippedContent());
        // The load time has to be set before Start, which is why the session is built by hand here
        // instead of through StartGame.
        game.Assets().SetLoadFrames(c.loadFrames);
        game.Start();
        bool sdkReadyBeforeLevel = false;
        for (int i = 0; i < 200; ++i) {
            game.Frame();
            auto* levels = Locator().GetService<ILevelsGenerator>();
            // Looked at after each frame and kept once seen: the SDK was ready while the level was
            // still missing.
            if (Engine::PublisherSdk::Instance().IsReady() && !levels->IsLevelSpawned())
                sdkReadyBeforeLevel = true;
        }
        // This checks that the case really ran in the order its name gives. With 1 load frame the
        // flag must stay false, with 90 it must be true; otherwise the counts below would prove
        // the same order twice.
        EXPECT_EQ(sdkReadyBeforeLevel, c.loadFrames > 1) << c.name;
        EXPECT_EQ(log.Count("GameStateMachine.Enter<InitializationState>"), 1) << c.name;
        EXPECT_EQ(log.Count("GameStateMachine.Enter<RobotAssemblingState>"), 1) << c.name;
    }
}

TEST(StartupSpine, FocusLossSavesOnlyOutsideTheStartUpWithTheRecordWrittenLast) {
    TempDir dir;
    auto game = StartGame(dir.Path());
    game->Frame();
    game->Runtime().SetApplicationFocus(false);  // still loading: nothing saved
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json"));
    game->Runtime().SetApplicationFocus(true);
    game->Frames(120);
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json"));  // regaining focus saves nothing

    // The currency copies its amount into the record before the record is written.
    Locator().GetService<ICurrencyController>()->Gold().Add(55);
    // The gold was added in memory alone, so finding 55 in the file shows that this loss of focus
    // both collected the amount and wrote it.
    game->Runtime().SetApplicationFocus(false);
    auto saved = nlohmann::json::parse(ReadFile(dir / "save.json"));
    // Each entry in the file wraps its data in "value", next to its type, hence the extra step
    // between the key and the field.
    EXPECT_EQ(saved["progress"]["value"]["GoldAmount"], 55);
}

TEST(StartupSpine, SavedDataIsLoadedBeforeTheStoredLevelSpawns) {
    TempDir dir;
    PlayerProgress stored(3);
    // The index counts from zero and the number from one: index 2 is Level_Start_03, number 3.
    // Both differ from a new player's, so a level spawned before the load would be noticed.
    stored.CurrentLevelIndex = 2;
    stored.GoldAmount = 9;
    {
        // The block closes the save file before the game opens the same path.
        Engine::SaveFile file(dir / "save.json");
        file.Save("progress", stored);
    }
    auto game = StartGame(dir.Path());
    game->Frames(120);
    auto* levels = Locator().GetService<ILevelsGenerator>();
    EXPECT_EQ(levels->CurrentLevelNumber(), 3);
    EXPECT_EQ(levels->CurrentLevel()->gameObject()->name(), "Level_Start_03");
    EXPECT_EQ(Locator().GetService<ICurrencyController>()->Gold().Amount, 9u);
}

TEST(StartupSpine, ClearAllSavesDeletesTheStoresAndStartsAFreshRecord) {
    TempDir dir;
    LogCapture log;
    auto game = StartGame(dir.Path());
    game->Frames(120);
    // The first of the two stores to be cleared; the loss of focus below creates the other,
    // save.json.
    Engine::Preferences::Default().SetInt("fake.lb.rank", 12);
    Engine::Preferences::Default().Save();
    game->Runtime().SetApplicationFocus(false);
    // Without this the later check that the file is gone could pass for a file that was never
    // written.
    ASSERT_TRUE(std::filesystem::exists(dir / "save.json"));
    auto* progress = Locator().GetService<IPlayerProgressManager>();
    // The level number is moved off 1 in memory, so that the 1 expected below can come from a
    // fresh record and not from the old one left in place.
    progress->GetPlayerProgress().CurrentLevelNumber = 5;

    Locator().GetService<ISaveLoadManager>()->ClearAllSaves();
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json"));
    EXPECT_FALSE(Engine::Preferences::Default().HasKey("fake.lb.rank"));
    EXPECT_EQ(progress->GetPlayerProgress().CurrentLevelNumber, 1);
    // The notice is logged at error level although the clearing succeeded, so the text is matched
    // with that prefix.
    EXPECT_EQ(log.Count("error: Saves are deleted!"), 1);
}

TEST(StartupSpine, AQuitAtAnyFrameOfTheStartUpLeavesNoTaskFrameBehind) {
    // The loading state's level spawn waits on the asset loads over several frames; a quit in any of
    // them (--frames 3 among them) tears the session down with the spawn still waiting.
    for (const int frames : {1, 2, 3, 4, 6, 10, 60}) {
        SCOPED_TRACE("quit after frame " + std::to_string(frames));
        // The count is compared with its value before this round, not with zero, so that frames
        // alive from elsewhere do not matter.
        const std::size_t before = Engine::LiveTaskFrames();
        {
            TempDir dir;
            auto game = StartGame(dir.Path());
            game->Frames(frames);
            game->Quit();
        }
        // The block above has ended, so the session is destroyed, and before its folder, as locals
        // go in reverse order. Frames freed by the destructor rather than by Quit are thus
        // accepted too.
        EXPECT_EQ(Engine::LiveTaskFrames(), before);
    }
}

}  // namespace
