// The developer tools in a game started with them: the debug panel's opening gesture and chord, its level
// buttons and commands, and the overlay's box drawn by the null GUI pass.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Infrastructure/ServicesLocator.h"
#include "Models/Level.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/DebugMenu/DebugMenu.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "UI/HyperCasualButton.h"
#include "Utilities/DeveloperMenu.h"
#include "engine/input/Input.h"
#include "engine/platform/ImmediateGui.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// The tests assume a window of this size: the touch points, the flipped mouse y and the overlay's
// expected rectangles all depend on it.
constexpr int kWidth = 540, kHeight = 960;

template <class T>
T* Find() {
    // Searches the active scene root by root and returns the first match. Without an active scene
    // the loop ends at once and the result is null.
    Engine::Scene* scene = Engine::SceneManager::Current()->GetActiveScene();
    for (std::size_t i = 0; scene && i < scene->rootCount(); ++i)
        if (T* found = scene->GetRoot(i)->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

struct DevGame {
    // The session is built from dir.Path(), so dir has to stay declared before session. That order
    // also destroys the session before its directory. The 180 frames let the game finish starting
    // before a test looks at it.
    explicit DevGame(bool dev = true) : session(StartGame(dir.Path(), 1, false, dev)) {
        session->Frames(180);
    }
    Vorplex::DebugMenu* Menu() const { return Find<Vorplex::DebugMenu>(); }
    Vorplex::ServicesLocator& Locator() const { return *Vorplex::ServicesLocator::Instance(); }
    // One frame with the mouse put down or lifted at a window point (origin top left).
    void Mouse(bool down, float x, float y) {
        Engine::Input& input = Engine::Input::State();
        // GUI rectangles count y from the top and the input counts it from the bottom, so y = 50
        // becomes 910.
        input.SetMousePosition({x, float(kHeight) - y});
        input.SetMouseButton(down);
        session->Frame();
    }
    // Press and release at the centre take one frame each, so that the GUI sees both.
    void Click(const Engine::GuiRect& r) {
        Mouse(true, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Mouse(false, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    TempDir dir;
    std::unique_ptr<App::GameSession> session;
};

struct Opening {
    const char* name;
    std::vector<Engine::Vector2> touches;  // window pixels, origin bottom left
    std::vector<const char*> keys;
    bool opens;
};

void PrintTo(const Opening& c, std::ostream* os) {
    *os << c.name;
}

class DebugMenuOpening : public ::testing::TestWithParam<Opening> {};

TEST_P(DebugMenuOpening, OpensOnlyForTheThreeCornersOrTheChord) {
    const Opening c = GetParam();
    DevGame game;
    Vorplex::DebugMenu* menu = game.Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->IsOpen());
    Engine::Input& input = Engine::Input::State();
    // All touches and keys are set before the single frame below, so the menu sees the whole
    // gesture at once. The index serves as the finger's id.
    for (std::size_t i = 0; i < c.touches.size(); ++i)
        input.SetTouch(int(i), Engine::TouchPhase::Began, c.touches[i]);
    for (const char* key : c.keys) input.SetKey(key, true);
    game.session->Frame();
    EXPECT_EQ(menu->IsOpen(), c.opens);
    EXPECT_EQ(menu->content->activeSelf(), c.opens);
    // The input state is reached statically and not through the game, so the touches and keys are
    // let go here and do not stay held for whatever runs next.
    for (std::size_t i = 0; i < c.touches.size(); ++i)
        input.SetTouch(int(i), Engine::TouchPhase::Ended, c.touches[i]);
    for (const char* key : c.keys) input.SetKey(key, false);
    game.session->Frames(2);
}

// In a 540 by 960 window with y upwards, {20, 940} is top left, {520, 940} top right and {20, 20}
// bottom left. The chord opens the menu with no touches down, but three touches in one corner keep
// it shut even with q, f and j held.
INSTANTIATE_TEST_SUITE_P(
    Gestures, DebugMenuOpening,
    ::testing::Values(
        Opening{"ThreeCorners", {{20, 940}, {520, 940}, {20, 20}}, {}, true},
        Opening{"AllInTheTopLeft", {{10, 950}, {30, 930}, {50, 900}}, {}, false},
        Opening{"BottomRightInsteadOfBottomLeft", {{20, 940}, {520, 940}, {520, 20}}, {}, false},
        Opening{"TwoCornersOnly", {{20, 940}, {520, 940}}, {}, false},
        Opening{"TheChord", {}, {"q", "f", "j"}, true}, Opening{"TwoKeysOfTheChord", {}, {"q", "f"}, false},
        Opening{
            "TheChordWithThreeTouchesInOneCorner", {{10, 950}, {30, 930}, {50, 900}}, {"q", "f", "j"}, false},
        Opening{"TheChordWithThreeCorners", {{20, 940}, {520, 940}, {20, 20}}, {"q", "f", "j"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DebugMenu, IsNotThereWithoutTheDeveloperTools) {
    DevGame game(false);
    EXPECT_EQ(game.Menu(), nullptr);
    EXPECT_EQ(Find<Vorplex::DeveloperMenu>(), nullptr);
}

TEST(DebugMenu, AStartingLevelButtonLabelledThreeShowsLevelThree) {
    DevGame game;
    Vorplex::DebugMenu* menu = game.Menu();
    menu->Open();
    game.session->Frame();
    Engine::GameObject* container = menu->levelButtonsContainer->gameObject();
    auto* levels = game.Locator().GetService<Vorplex::ILevelsGenerator>();
    ASSERT_EQ(int(container->childCount()),
              levels->StartingLevelPrefabsCount() + levels->RandomLevelPrefabsCount());
    // Children count from zero, so index 2 is the button labelled 3.
    auto* three = container->GetChild(2)->GetComponent<Vorplex::HyperCasualButton>();
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Text()->text, "3");
    // Raises the button's event directly, with no touch involved. The 30 frames after it give the
    // level time to change.
    three->OnClickUp().Raise();
    game.session->Frames(30);
    EXPECT_EQ(levels->CurrentLevelNumber(), 3);
    EXPECT_EQ(levels->CurrentLevel()->gameObject()->name(), "Level_Start_03");
    EXPECT_TRUE(menu->IsOpen()) << "the panel stays open after a command";
}

TEST(DebugMenu, AddGoldTwiceAddsTenThousandAndClearGoldSetsNoneWithoutAChangeEvent) {
    DevGame game;
    Vorplex::DebugMenu* menu = game.Menu();
    Vorplex::Currency& gold = game.Locator().GetService<Vorplex::ICurrencyController>()->Gold();
    const std::uint64_t before = gold.Amount;
    int changes = 0;
    gold.OnChanged.Subscribe([&](std::uint64_t) { ++changes; });
    menu->addGoldButton->OnClickUp().Raise();
    menu->addGoldButton->OnClickUp().Raise();
    // Each press adds 5000 and raises one change event. Clearing has to leave the count at 2, so
    // listeners are not told that the gold is gone.
    EXPECT_EQ(gold.Amount, before + 10000);
    EXPECT_EQ(changes, 2);
    menu->clearGoldButton->OnClickUp().Raise();
    EXPECT_EQ(gold.Amount, 0u);
    EXPECT_EQ(changes, 2);
}

TEST(DebugMenu, ClearSavesEmptiesTheSaveFileAndThePreferencesLeavingThemValid) {
    DevGame game;
    game.session->Quit();  // a focus loss: everything saved
    game.session->Frame();
    // Makes sure that there is a stored save, or the clearing below would have nothing to prove.
    ASSERT_TRUE(fs::exists(game.dir / "save.json"));
    Vorplex::DebugMenu* menu = game.Menu();
    menu->clearSavesButton->OnClickUp().Raise();
    for (const char* file : {"save.json", "prefs.json"}) {
        const fs::path path = game.dir / file;
        // Gone is empty too: the next start finds nothing stored.
        if (!fs::exists(path)) continue;
        const auto json = nlohmann::json::parse(ReadFile(path));
        EXPECT_TRUE(json.is_object() && json.empty()) << file << ": " << json.dump();
    }
    // The button gives way to its "done" twin, which tells the user that the command ran.
    EXPECT_FALSE(menu->clearSavesButton->gameObject()->activeSelf());
    EXPECT_TRUE(menu->clearSavesDoneButton->gameObject()->activeSelf());
}

TEST(DebugMenu, TheFrameRateCounterShowsAndHides) {
    DevGame game;
    Vorplex::DebugMenu* menu = game.Menu();
    EXPECT_FALSE(menu->FPSCounter->activeSelf());
    menu->showFPSButton->OnClickUp().Raise();
    // 40 frames are two thirds of a second on the 60 frames a second clock, long enough for the
    // counter to have written its text.
    game.session->Frames(40);
    EXPECT_TRUE(menu->FPSCounter->activeSelf());
    EXPECT_EQ(menu->FPSCounter->GetComponent<Engine::Text>()->text, "FPS 60") << "the headless clock";
    EXPECT_FALSE(menu->showFPSButton->gameObject()->activeSelf());
    menu->hideFPSButton->OnClickUp().Raise();
    EXPECT_FALSE(menu->FPSCounter->activeSelf());
}

TEST(DeveloperMenu, TheBoxOpensOnDevMenuAndStacksThreeButtonsTwoHundredThirdsHigh) {
    DevGame game;
    auto* overlay = Find<Vorplex::DeveloperMenu>();
    ASSERT_NE(overlay, nullptr);
    overlay->AddButton("Alpha", [] {});
    overlay->AddButton("Beta", [] {});
    Engine::ImmediateGui& gui = Engine::ImmediateGui::Current();
    game.session->Frame();
    ASSERT_NE(gui.Find("DevMenu"), nullptr);
    EXPECT_EQ(gui.Find("Developer Menu"), nullptr) << "hidden at first";
    EXPECT_EQ(gui.Find("DevMenu")->rect, (Engine::GuiRect{float(kWidth) - 100.f, 50.f, 100.f, 50.f}));
    game.Click(gui.Find("DevMenu")->rect);
    // The click changes the overlay's state, and one more frame draws the box so that Find can see
    // it.
    game.session->Frame();
    ASSERT_NE(gui.Find("Developer Menu"), nullptr);
    // For 540 by 960 this gives a = 540 - 360 = 180, c = 96 and m = 270, so the box starts at x =
    // 180, y = 96 and is 180 wide.
    const float a = kWidth - kWidth / 1.5f, c = kHeight / 10, m = kWidth / 2;
    EXPECT_EQ(gui.Find("Developer Menu")->rect, (Engine::GuiRect{m - a / 2.f, c, a, 200.f}));
    ASSERT_NE(gui.Find("DONT USE IF DONT KNOW!"), nullptr);
    const char* names[] = {"Logs", "Alpha", "Beta"};
    // The buttons share 200 units of height and start 50 below the top of the box, at y = 146,
    // about 212.67 and about 279.33. Each is 10 units wide per character, so "Alpha" takes 50 and
    // "Beta" 40, both centred on m.
    for (int i = 0; i < 3; ++i) {
        const Engine::ImmediateGui::Widget* button = gui.Find(names[i]);
        ASSERT_NE(button, nullptr) << names[i];
        EXPECT_FLOAT_EQ(button->rect.height, 200.f / 3.f) << names[i];
        EXPECT_FLOAT_EQ(button->rect.y, c + 50.f + float(i) * 200.f / 3.f) << names[i];
        EXPECT_FLOAT_EQ(button->rect.width, 10.f * float(std::string(names[i]).size())) << names[i];
        EXPECT_FLOAT_EQ(button->rect.x + button->rect.width / 2.f, m) << names[i];
    }
    // "Logs" shows the log console, a second click hides it.
    EXPECT_FALSE(gui.IsLogConsoleVisible());
    game.Click(gui.Find("Logs")->rect);
    EXPECT_TRUE(gui.IsLogConsoleVisible());
    EXPECT_FALSE(gui.LogLines().empty());
    game.Click(gui.Find("Logs")->rect);
    EXPECT_FALSE(gui.IsLogConsoleVisible());
    // The same button closes the box, and the frame after the click redraws the GUI without it.
    game.Click(gui.Find("DevMenu")->rect);
    game.session->Frame();
    EXPECT_EQ(gui.Find("Developer Menu"), nullptr);
}

}  // namespace
