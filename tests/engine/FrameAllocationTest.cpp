// Once warmed up, a frame of an idle scene allocates nothing on the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "Grid/GridItemsPicker.h"
#include "HudContent.h"
#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "SpinsProgressBar/SpinsProgressBar.h"
#include "UI/Currency/CurrencyViewGold.h"
#include "UI/ProgressBar.h"
#include "UI/Windows/HUD.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Currency/CurrencyFixture.h"
#include "support/AllocationCounter.h"
#include "support/GameDrag.h"
#include "support/RunDriver.h"
#include "support/TestSupport.h"

namespace {

long AllocationsDuring(const std::function<void()>& work) {
    return AllocationCounter::During(work);
}

struct Spinner : Engine::Component {
    ENGINE_COMPONENT(Spinner)
    Spinner() {
        Engine::Component::UseCallbacks(Engine::kUpdate | Engine::kLateUpdate | Engine::kFixedUpdate);
    }
    float angle = 0.f;
    void Update() override { angle += 1.f; }
    void LateUpdate() override { angle -= 0.5f; }
    void FixedUpdate() override { angle += 0.25f; }
};

// The counter itself: without it every "allocates nothing" below would pass for nothing.
TEST(FrameAllocation, TheCounterSeesEveryFormOfNew) {
    EXPECT_EQ(AllocationsDuring([] { delete new int(1); }), 1);
    EXPECT_EQ(AllocationsDuring([] { delete[] new char[8]; }), 1);
    EXPECT_EQ(AllocationsDuring([] { std::vector<int> v(100); }), 1);
    EXPECT_EQ(AllocationsDuring([] {}), 0);
}

TEST(FrameAllocation, AnIdleEngineFrameAllocatesNothing) {
    Engine::Runtime runtime;
    runtime.Scenes().RegisterScene("Idle", [](Engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            auto* o = s.CreateObject("object");
            if (i % 10 == 0) o->AddComponent<Spinner>();
        }
    });
    runtime.Scenes().LoadScene("Idle");
    for (int i = 0; i < 10; ++i) runtime.Frame(1.f / 60.f);
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 120; ++i) runtime.Frame(1.f / 60.f);
              }),
              0);
}

TEST(FrameAllocation, AnIdleUserInterfaceWithThePointerOverItAllocatesNothing) {
    Engine::Runtime runtime;
    Engine::Input::State().Reset();
    Engine::Input::State().SetScreenSize(540, 960);
    runtime.Scenes().RegisterScene("Ui", [](Engine::Scene&) {});
    Engine::Scene* scene = runtime.Scenes().LoadScene("Ui");
    Engine::GameObject* root = scene->CreateObject("UI");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>();
    scene->CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::GameObject* column = root->CreateChild("Column");
    column->AddComponent<Engine::RectTransform>()->sizeDelta = {600, 1600};
    column->AddComponent<Engine::VerticalLayoutGroup>()->spacing = 10;
    for (int i = 0; i < 40; ++i) {
        Engine::GameObject* row = column->CreateChild("Row");
        row->AddComponent<Engine::RectTransform>()->sizeDelta = {500, 30};
        row->AddComponent<Engine::Graphic>();
    }
    auto frame = [&] {
        runtime.Frame(1.f / 60.f);
        Engine::Input::State().BeginFrame();
        Engine::Input::State().SetMousePosition({270, 480});
    };
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 120; ++i) frame();
              }),
              0);
    Engine::Input::State().Reset();
}

// The run feeds the HUD every frame: the distance, the bar towards the finish and the turn's share.
// Once the texts have held their longest figures, none of that allocates.
TEST(FrameAllocation, FeedingTheHudEveryFrameAllocatesNothing) {
    Engine::Runtime runtime;
    Engine::Input::State().Reset();
    Engine::Input::State().SetScreenSize(540, 960);
    runtime.Scenes().RegisterScene("Run", [](Engine::Scene&) {});
    Engine::Scene* scene = runtime.Scenes().LoadScene("Run");
    Engine::GameObject* root = scene->CreateObject("UI");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>();
    Vorplex::HUD* hud = Content::BuildHud(root);
    runtime.Frame(1.f / 60.f);
    hud->OpenNow();
    hud->SetLevel(4);
    hud->SpinsProgressBar()->SetCount(1);
    float distance = 0.f;
    auto frame = [&] {
        distance += 2.5f;
        hud->SetDistance(distance);
        hud->ProgressBar()->UpdateFillNow(distance / 1000.f);
        hud->SpinsProgressBar()->SetFill(distance / 360.f -
                                         static_cast<float>(static_cast<int>(distance / 360.f)));
        runtime.Frame(1.f / 60.f);
    };
    hud->SetDistance(99999.f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 240; ++i) frame();
              }),
              0);
    EXPECT_EQ(hud->distanceTextField->text, std::to_string(static_cast<int>(distance)) + "M");
    Engine::Input::State().Reset();
}

// A reward: a burst of coins flies into the gold counter while it counts up. Once the pool holds enough
// coins only the calls that start them allocate, not the frames of their flight.
TEST(FrameAllocation, CoinsInFlightAndTheGoldCountingUpAllocateNothing) {
    Engine::Runtime runtime;
    Engine::Input::State().Reset();
    Engine::Input::State().SetScreenSize(540, 960);
    runtime.Scenes().RegisterScene("Grid", [](Engine::Scene&) {});
    Engine::Scene* scene = runtime.Scenes().LoadScene("Grid");
    Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
    cameraObject->AddComponent<Engine::Camera>();
    Vorplex::CameraManager cameras;
    cameras.SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());
    auto* controller = scene->CreateObject("CurrencyController")->AddComponent<Vorplex::CurrencyController>();
    auto templ = Content::BuildUiTemplate(Content::ContentData{});
    auto* ui = Engine::Instantiate(*templ)->GetComponent<Vorplex::UI>();
    CurrencyTesting::FakeUIFactory factory;
    factory.ui = ui;
    Vorplex::AttractableParticlesSystemUI* coins = ui->AttractableParticlesSystemUI();
    coins->cameraManager = &cameras;
    coins->uiFactory = &factory;
    auto* gold = ui->gameObject()->Find("TopBar/Gold")->GetComponent<Vorplex::CurrencyViewGold>();
    gold->Construct(controller);
    ui->ShowMainMenu();
    for (int i = 0; i < 30; ++i) runtime.Frame(1.f / 60.f);
    const Engine::Vector3 from = coins->WorldPointOf(*ui->MainMenu()->StartButton()->baseRect);

    // The first reward grows the label to its longest figures and gives the bursts their room.
    coins->Play(from, 40);
    controller->Gold().Add(99999);
    for (int i = 0; i < 70; ++i) runtime.Frame(1.f / 60.f);
    ASSERT_TRUE(coins->ActiveParticles().empty());

    coins->Play(from, 40);
    controller->Gold().Add(1234);
    ASSERT_EQ(coins->ActiveParticles().size(), 40u);
    ASSERT_TRUE(gold->IsCounting());
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 55; ++i) runtime.Frame(1.f / 60.f);
              }),
              0);
    EXPECT_FALSE(coins->ActiveParticles().empty()) << "the frames counted were of the flight";
    gold->SetCurrency(nullptr);
    Engine::Input::State().Reset();
}

// A part on the finger over the board: the follow, the footprint under it and the cells' colours run
// every frame. Once each cell has been coloured once, sliding back and forth allocates nothing.
TEST(FrameAllocation, DraggingAPartOverTheBoardAllocatesNothing) {
    TestSupport::TempDir dir;
    auto game = TestSupport::StartGame(dir.Path());
    game->Frames(180);
    TestSupport::GameDrag drag(*game);
    float cardX, cardY, fromX, fromY, toX, toY;
    ASSERT_TRUE(drag.CardCentre(0, cardX, cardY));
    ASSERT_TRUE(drag.CellCentre(21, fromX, fromY));
    ASSERT_TRUE(drag.CellCentre(28, toX, toY));
    drag.Press(cardX, cardY);
    auto slide = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const float t = 0.5f - 0.5f * std::cos(float(i) * 0.2f);
            drag.Move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        }
    };
    slide(120);
    auto* system = Vorplex::ServicesLocator::Instance()
                       ->GetService<Vorplex::AssemblingSystemAdapter>()
                       ->AssemblingSystem();
    ASSERT_TRUE(system->GridItemsPicker()->IsItemPicked())
        << "the press on the card put a part on the finger";
    EXPECT_EQ(AllocationsDuring([&] { slide(120); }), 0);
    EXPECT_TRUE(system->GridItemsPicker()->IsItemPicked());
}

TEST(FrameAllocation, TheGameWaitingOnTheGridAllocatesNothing) {
    TestSupport::TempDir dir;
    auto game = TestSupport::StartGame(dir.Path());
    game->Frames(180);  // start-up done, curtain faded
    EXPECT_EQ(AllocationsDuring([&] { game->Frames(120); }), 0);
}

// Frames of a run allocate nothing once the run's first jumps have warmed the pools, except where the
// behaviour needs it: a part lost (its own body), the head shot (its body), the run's end. The hits and
// slams play their effects and the record flag moves with its new distance on the frames counted.
TEST(FrameAllocation, ARunInFlightAllocatesNothingButWhereAPartIsLost) {
    TestSupport::StartedGame game;
    game.Put(TestSupport::kFirstRobot);
    game.PressStart();
    Vorplex::Robot* robot = game.Robot();
    ASSERT_NE(robot, nullptr);
    auto* effects = Vorplex::ServicesLocator::Instance()->GetService<Vorplex::IEffectsFactory>();
    ASSERT_TRUE(effects->Hit() && effects->Slam()) << "the effects are loaded before the first run";
    Engine::Weak<Vorplex::Robot> alive(robot);
    TestSupport::SensibleFinger finger;
    int counted = 0, jumps = 0;
    robot->OnJump.Subscribe([&](Vorplex::Robot*) { ++jumps; });
    for (int frame = 0; frame < 60 * 12 && alive && game.Current() == game.Falling(); ++frame) {
        // Keeps it hopping on its legs, as a player does.
        const int move = finger.Decide(*robot);
        const std::size_t parts = robot->PartsCount();
        const bool shot = robot->IsHeadShot();
        auto step = [&] { TestSupport::PlayFrame(game, move); };
        if (frame < 120) {
            step();
            continue;
        }
        const long allocations = AllocationsDuring(step);
        if (!alive || robot->PartsCount() != parts || robot->IsHeadShot() != shot ||
            game.Current() != game.Falling())
            continue;
        ++counted;
        EXPECT_EQ(allocations, 0) << "frame " << frame << " of the run";
    }
    EXPECT_GT(counted, 200);
    EXPECT_GT(jumps, 3) << "the frames counted were of a run, with its contacts and jumps";
}

// The same run with sound on, played on a device as a window plays it: SDL's dummy driver, whose thread
// pulls the mixer as a sound card does. The counter sees both threads, so neither the frames with their
// cues (hits, slams, jumps, the launch) nor the mixing may allocate.
TEST(FrameAllocation, ARunWithItsSoundsPlayingAllocatesNothingOnEitherThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestSupport::StartedGame game(1, 180, true);
    unsetenv("SDL_AUDIODRIVER");
    Engine::AudioSystem* audio = Engine::AudioSystem::Current();
    ASSERT_TRUE(audio && audio->HasDevice());
    if (!game.Sound()->IsSoundEnabled()) game.Sound()->ToggleSounds();
    game.session->Frames(2);
    game.Put(TestSupport::kFirstRobot);
    game.PressStart();
    Vorplex::Robot* robot = game.Robot();
    ASSERT_NE(robot, nullptr);
    Engine::Weak<Vorplex::Robot> alive(robot);
    TestSupport::SensibleFinger finger;
    int counted = 0, withSound = 0, jumps = 0;
    std::uint64_t mixed = 0;
    robot->OnJump.Subscribe([&](Vorplex::Robot*) { ++jumps; });
    for (int frame = 0; frame < 60 * 12 && alive && game.Current() == game.Falling(); ++frame) {
        const int move = finger.Decide(*robot);
        const std::size_t parts = robot->PartsCount();
        const bool shot = robot->IsHeadShot();
        auto step = [&] { TestSupport::PlayFrame(game, move); };
        if (frame < 120) {
            step();
            continue;
        }
        const std::uint64_t mixedBefore = audio->Mixer().MixedFrames();
        // The frames run far faster than the device pulls: now and then a frame waits for a pull, so the
        // mixing happens while the counter is on.
        const bool waitForPull = frame % 10 == 0;
        const long allocations = AllocationsDuring([&] {
            step();
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (waitForPull && audio->Mixer().MixedFrames() == mixedBefore &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        });
        if (!alive || robot->PartsCount() != parts || robot->IsHeadShot() != shot ||
            game.Current() != game.Falling())
            continue;
        ++counted;
        mixed += audio->Mixer().MixedFrames() - mixedBefore;
        if (audio->Mixer().PlayingCount() > 0) ++withSound;
        EXPECT_EQ(allocations, 0) << "frame " << frame << " of the run";
    }
    EXPECT_GT(counted, 200);
    EXPECT_GT(jumps, 3);
    EXPECT_GT(withSound, 30) << "the frames counted had sounds playing";
    EXPECT_GT(mixed, 0u) << "the device's thread mixed while the frames were counted";
}

}  // namespace
