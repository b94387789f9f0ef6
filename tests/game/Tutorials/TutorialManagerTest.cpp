// The first-level tutorials in the game's own frames: which step waits for what, the clips pausing and
// resuming the game, and the hint views' fades and clip players.
#include <gtest/gtest.h>

#include "Grid/CellsGroup.h"
#include "Grid/GridItemsPicker.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "Services/TutorialManager/ITutorialManager.h"
#include "Shop/ShopItem.h"
#include "Tutorials/TutorialViewMerge.h"
#include "Tutorials/TutorialViewTap.h"
#include "Tutorials/TutorialViewVideo.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "support/StartedGame.h"

using namespace TestSupport;

namespace {

Vorplex::Grid::Grid* BoardOf(StartedGame& game) {
    return game.Adapter()->AssemblingSystem()->Grid();
}

// A part of a card dropped by the picker onto a cell, as a finished drag reports it.
void Drop(StartedGame& game, int shopId, int cell, bool success) {
    auto* system = game.Adapter()->AssemblingSystem();
    auto* item = system->CreatePartFrom(system->Shop()->GetShopItem(shopId));
    system->GridItemsPicker()->OnItemDropped.Raise(item, system->Grid()->GetCell(cell), success);
    game.session->Frames(30);
}

Vorplex::TutorialViewMerge* Merge(StartedGame& game) {
    return game.Menu()->tutorialViewMerge.Get();
}
Vorplex::TutorialViewTap* Tap(StartedGame& game) {
    return game.Menu()->tutorialViewTap.Get();
}
bool Shown(const Engine::Component* view) {
    return view && view->gameObject()->activeInHierarchy();
}

TEST(TutorialManager, TheBodyStepWaitsForABodyAndOnlyForABody) {
    StartedGame game;
    ASSERT_TRUE(Shown(Merge(game)));
    EXPECT_TRUE(BoardOf(game)->GetCellsGroup(0)->IsLocked());
    // A head dropped (even successfully) while the body is asked for does not count.
    Drop(game, 1, 21, true);
    EXPECT_TRUE(Shown(Merge(game)));
    EXPECT_FALSE(Shown(Tap(game)));
    // A failed body drop does not count either.
    Drop(game, 0, 5, false);
    EXPECT_TRUE(Shown(Merge(game)));
    Drop(game, 0, 21, true);
    EXPECT_TRUE(Shown(Tap(game))) << "on to the heads tab";
    EXPECT_FALSE(BoardOf(game)->GetCellsGroup(0)->IsLocked());
}

TEST(TutorialManager, ATabSwitchCountsOnlyWhileTheTapStepWaits) {
    StartedGame game;
    Vorplex::PagedTabMenu* tabs = game.Adapter()->AssemblingSystem()->Shop()->PagedTabMenu();
    // Early: the heads page before the hint asks for it.
    tabs->HeaderClickHandler(2);
    game.session->Frames(30);
    Drop(game, 0, 21, true);
    ASSERT_TRUE(Shown(Tap(game)));
    game.session->Frames(30);
    EXPECT_TRUE(Shown(Tap(game))) << "the early switch did not count";
    // The wrong page does not count; the asked one does.
    tabs->HeaderClickHandler(4);
    game.session->Frames(30);
    EXPECT_TRUE(Shown(Tap(game)));
    tabs->HeaderClickHandler(2);
    game.session->Frames(40);
    EXPECT_FALSE(Shown(Tap(game)));
    EXPECT_TRUE(Shown(Merge(game))) << "the head step";
    EXPECT_TRUE(BoardOf(game)->GetCellsGroup(1)->IsLocked());
}

TEST(TutorialManager, NoTutorialOnALaterLevel) {
    TempDir dir;
    // Stored: the player is on level 2, the tutorial never completed.
    WriteFile(dir / "save.json", R"({"progress": {"type": "PlayerProgress", "value": {
        "CurrentLevelIndex": 1, "CurrentLevelNumber": 2, "DistanceTraveled": 0.0,
        "DistanceTraveledNormalized": 0.0, "GemsAmount": 0, "GoldAmount": 0, "IsSoundEnabled": false,
        "IsTutorialCompleted": false, "IsVibroEnabled": true, "MaxDistanceTraveled": 0.0}}})");
    auto session = StartGame(dir.Path());
    session->Frames(180);
    auto& locator = *Vorplex::ServicesLocator::Instance();
    ASSERT_EQ(locator.GetService<Vorplex::ILevelsGenerator>()->CurrentLevelNumber(), 2);
    Vorplex::UI* ui = locator.GetService<Vorplex::IUIFactory>()->UI();
    EXPECT_FALSE(Shown(ui->MainMenu()->tutorialViewMerge.Get()));
    Vorplex::Grid::Grid* grid =
        locator.GetService<Vorplex::AssemblingSystemAdapter>()->AssemblingSystem()->Grid();
    for (int id = 0; id < 4; ++id) EXPECT_FALSE(grid->GetCellsGroup(id)->IsLocked()) << id;
    locator.GetService<Vorplex::ITutorialManager>()->TryToStartSpinTutorial();
    session->Frames(60);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST(TutorialManager, TheSpinHintPausesTheRunFromSevenTenthsOfASecondUntilClosed) {
    StartedGame game;
    game.Put(kFirstRobot);
    game.PressStart();
    Vorplex::TutorialViewVideo* spin = game.Hud()->tutorialViewVideoSpin.Get();
    ASSERT_NE(spin, nullptr);
    game.session->Frames(40);
    EXPECT_FALSE(Shown(spin));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    game.session->Frames(4);
    ASSERT_TRUE(Shown(spin));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    // The panel fades in and its clip plays although the game stands still.
    game.session->Frames(30);
    EXPECT_NEAR(spin->canvasGroup->alpha, 1.f, 1e-3f);
    Engine::VideoPlayer* player = spin->CurrentVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(player->Frame(), 0);
    EXPECT_EQ(spin->videoImage->sprite, player->clip->frames[std::size_t(player->Frame())]);
    // Closed: IsClosed at once, time back at once (next frame), the panel fades out on real time.
    spin->closeButton->OnClickUp().Raise();
    EXPECT_TRUE(spin->IsClosed());
    EXPECT_TRUE(Shown(spin)) << "still fading";
    game.session->Frame();
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    game.session->Frames(30);
    EXPECT_FALSE(Shown(spin));
    EXPECT_EQ(spin->CurrentVideoPlayer(), nullptr) << "its player copy goes with it";
}

TEST(TutorialManager, TheHeadHintShowsPausedOnceOnlyTheBodyIsLeft) {
    StartedGame game;
    game.CloseVideoHintsAsTheyShow();
    game.Put(kFirstRobot);
    game.PressStart();
    game.session->Frames(60);
    Vorplex::TutorialViewVideo* head = game.Hud()->tutorialViewVideoHead.Get();
    EXPECT_FALSE(Shown(head));
    game.Robot()->Body()->SetIsKinematic(true);
    game.Robot()->SetIsOnlyBodyLeft(true);
    // This game closes hints as they show, so look in the frame itself.
    bool seenPaused = false;
    game.session->Runtime().OnAfterUpdate.Subscribe([&] {
        if (Shown(head) && Engine::Time::TimeScale() == 0.f) seenPaused = true;
    });
    game.session->Frames(3);
    EXPECT_TRUE(seenPaused);
    game.session->Frames(3);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST(TutorialView, AShowDuringAHideFadeComesBackToFullOpacity) {
    StartedGame game;
    Vorplex::TutorialViewMerge* merge = Merge(game);
    ASSERT_TRUE(Shown(merge));
    game.session->Frames(20);
    merge->Hide();
    game.session->Frames(4);
    EXPECT_LT(merge->canvasGroup->alpha, 1.f);
    merge->Show();
    game.session->Frames(30);
    EXPECT_TRUE(Shown(merge));
    EXPECT_FALSE(merge->IsHidden());
    EXPECT_NEAR(merge->canvasGroup->alpha, 1.f, 1e-3f);
}

TEST(TutorialView, AMergeHintWhoseTargetIsGoneHidesItself) {
    StartedGame game;
    Vorplex::TutorialViewMerge* merge = Merge(game);
    ASSERT_TRUE(Shown(merge));
    auto* system = game.Adapter()->AssemblingSystem();
    auto* item = system->CreatePartFrom(system->Shop()->GetShopItem(0));
    merge->SetTargets(static_cast<const Engine::Component*>(system->Shop()->GetShopItem(0)), item);
    game.session->Frames(2);
    Engine::Destroy(item->gameObject());
    game.session->Frames(30);
    EXPECT_FALSE(Shown(merge));
    EXPECT_TRUE(merge->IsHidden());
}

}  // namespace
