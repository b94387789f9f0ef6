// The top bar of the user-interface template: its counters and where they sit, when it shows, and the
// panel rule it shares with the shop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "CurrencyFixture.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "ShopContent.h"
#include "UI/Currency/CurrencyViewGems.h"
#include "UI/Currency/CurrencyViewGold.h"
#include "UI/GridPhasePanel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/StartedGame.h"

using namespace Engine;

namespace {

// The fixture reaches objects by their path under copy, the instance of the template that its base
// holds, so renaming or moving an object in the template breaks these tests by name. Tests that
// need another window size or a shop beside the bar derive from it.
class TopBarTest : public CurrencyTesting::CurrencyUiFixture {
protected:
    void SetUp() override {
        CurrencyUiFixture::SetUp();
        Frame();  // the windows close themselves on their first frame
    }
    GameObject* Bar() const { return copy->Find("TopBar"); }
    Vorplex::GridPhasePanel* Panel() const { return Bar()->GetComponent<Vorplex::GridPhasePanel>(); }
    // Takes seconds and hides the base's overload that counts frames, at 60 frames a second.
    // Adding 0.5 rounds to the nearest frame: 0.5f gives 30, and 1.05f gives 63 even if the
    // product lands just under it. An integer argument is read as seconds too, so Frames(2) would
    // run 120 frames.
    void Frames(float seconds) { CurrencyUiFixture::Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    template <class T>
    T* Named(const char* path) const {
        GameObject* object = copy->Find(path);
        EXPECT_NE(object, nullptr) << path;
        // The failed expectation above records the path but does not end the test, so a null goes
        // back to the caller. An object that exists without the component gets no message here.
        return object ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(TopBarTest, TheCountersAndTheCoinsAreWhereTheGameFindsThem) {
    auto* gold = Named<Vorplex::CurrencyViewGold>("TopBar/Gold");
    auto* gems = Named<Vorplex::CurrencyViewGems>("TopBar/Gems");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(gems, nullptr);
    // These compare pointers, so a field wired to another object's text or icon fails even when
    // both look the same.
    EXPECT_EQ(gold->textField.Get(), Named<Text>("TopBar/Gold/Text"));
    EXPECT_EQ(gold->image.Get(), Named<Image>("TopBar/Gold/Icon"));
    EXPECT_EQ(gems->textField.Get(), Named<Text>("TopBar/Gems/Text"));
    EXPECT_EQ(gems->image.Get(), Named<Image>("TopBar/Gems/Icon"));
    const Content::ContentData data;
    EXPECT_EQ(gold->image->sprite, data.goldIcon);
    EXPECT_EQ(gems->image->sprite, data.gemsIcon);

    // The coins live on the root and fly into the gold counter's icon.
    EXPECT_EQ(copy->GetComponent<Vorplex::AttractableParticlesSystemUI>(), particles);
    EXPECT_EQ(particles->attractor.Get(), gold->image->rectTransform());
    EXPECT_EQ(particles->container.Get(), Named<RectTransform>("RewardParticles"));
    EXPECT_EQ(particles->sprites, std::vector<std::string>{data.goldIcon});

    // Drawn in child order: the windows, then the bar over them, then the coins over everything.
    auto index = [&](const char* name) {
        for (std::size_t i = 0; i < copy->childCount(); ++i)
            if (copy->GetChild(i)->name() == name) return static_cast<int>(i);
        // With -1 for a missing child, a lost TopBar fails the first comparison below and a lost
        // RewardParticles fails the second.
        return -1;
    };
    EXPECT_LT(index("Content"), index("TopBar"));
    EXPECT_LT(index("TopBar"), index("RewardParticles"));
    // The coins' container has to be as large as the whole canvas. Only the size is compared, not
    // the position.
    const Rect screen = ui->CanvasRectTransform()->ScreenRect();
    const Rect layer = particles->container->ScreenRect();
    EXPECT_FLOAT_EQ(layer.width, screen.width);
    EXPECT_FLOAT_EQ(layer.height, screen.height);
}

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class TopBarLayout : public TopBarTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Does not call TopBarTest::SetUp, because the window has to be opened at the size of the
    // case. The first frame, on which the windows close themselves, is therefore repeated here
    // before the main menu is shown.
    void SetUp() override {
        Open(GetParam().width, GetParam().height);
        Frame();
        ui->ShowMainMenu();
        Frames(0.5f);
    }
};

TEST_P(TopBarLayout, SitsAlongTheTopClearOfTheSettingsButtonAndTheStartButton) {
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    const Rect gold = Named<RectTransform>("TopBar/Gold")->ScreenRect();
    const Rect gems = Named<RectTransform>("TopBar/Gems")->ScreenRect();
    const Rect goldIcon = Named<RectTransform>("TopBar/Gold/Icon")->ScreenRect();
    const Rect gemsIcon = Named<RectTransform>("TopBar/Gems/Icon")->ScreenRect();
    const Rect settings = Named<RectTransform>("Content/MainMenu/Base/settingsButton")->ScreenRect();
    const Rect start = Named<RectTransform>("Content/MainMenu/Base/StartButton")->ScreenRect();
    // The comparisons are strict, so two rectangles that merely share an edge do not count as
    // overlapping.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (const Rect& r : {gold, gems, goldIcon, gemsIcon}) {
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.xMax(), width);
        EXPECT_LE(r.yMax(), height);
        // Screen y grows upwards, so r.y is the lower edge. In the 540 by 960 case it must lie
        // above 816, which keeps the whole rectangle within the top 15 percent.
        EXPECT_GT(r.y, height * 0.85f) << "in the top band";
        EXPECT_FALSE(overlap(r, settings)) << "the settings button stays free";
        // A landscape window squeezes the grid phase into a strip; portrait is the game's shape.
        if (height > width) {
            EXPECT_FALSE(overlap(r, start));
        }
    }
    // Measured to the gems icon and not to the gems pill, because an icon may reach out to the
    // left of its pill, as the next check demands for gold.
    EXPECT_LT(gold.xMax(), gemsIcon.x) << "gold first, then the gems, apart";
    EXPECT_LT(goldIcon.x, gold.x) << "the icon stands out over the pill's end";
    EXPECT_NEAR(gold.center().y, gems.center().y, 0.5f);
    EXPECT_NEAR(goldIcon.center().y, gold.center().y, 0.5f);
    // Nothing on the bar takes a touch meant for the board under it.
    for (const char* path : {"TopBar/Gold", "TopBar/Gold/Icon", "TopBar/Gold/Text", "TopBar/Gems",
                             "TopBar/Gems/Icon", "TopBar/Gems/Text"}) {
        // Asking for the base type Graphic lets one loop cover the pills, the icons and the texts.
        const Graphic* g = Named<Graphic>(path);
        ASSERT_NE(g, nullptr) << path;
        EXPECT_FALSE(g->raycastTarget) << path;
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Landscape is the one case wider than it is high, and so the one that skips the start button
// check.
INSTANTIATE_TEST_SUITE_P(Screens, TopBarLayout,
                         ::testing::Values(ScreenCase{"Phone", 540, 960}, ScreenCase{"Reference", 1080, 1920},
                                           ScreenCase{"Landscape", 960, 540}, ScreenCase{"Tiny", 320, 480},
                                           ScreenCase{"Tall", 720, 1600}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// Which open window shows which panel: the bar goes out of the way entirely, the shop only fades.
struct WindowCase {
    const char* name;
    // The cases are built when the tests are registered, before a fixture has made its UI, so each
    // one stores how to open its window and is handed the UI later.
    std::function<void(Vorplex::UI&)> open;
    bool shown;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelsWithWindow : public TopBarTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        TopBarTest::SetUp();
        // The shop is a root of its own next to the template, yet its panel has to follow the
        // windows that the same ui opens.
        shop = scene->AddRootObject(Content::BuildShopCanvas().root);
        ui->ShowMainMenu();
        Frames(0.5f);
    }
    Vorplex::GridPhasePanel* ShopPanel() const { return shop->GetComponent<Vorplex::GridPhasePanel>(); }
    GameObject* shop = nullptr;
};

TEST_P(PanelsWithWindow, ShowOrHide) {
    const WindowCase& c = GetParam();
    ASSERT_TRUE(Bar()->activeSelf());
    // From the run, so that every case is a change for the panels that show.
    ui->ShowHUD();
    Frames(0.5f);
    ASSERT_FALSE(Bar()->activeSelf());
    // For the HUD case this asks for the window that is already open, so it checks that a repeated
    // request leaves both panels hidden.
    c.open(*ui);
    Frames(0.5f);

    EXPECT_EQ(Panel()->IsShown(), c.shown);
    EXPECT_EQ(Bar()->activeSelf(), c.shown) << "a hidden bar is switched off";
    if (c.shown) {
        EXPECT_FLOAT_EQ(Bar()->GetComponent<CanvasGroup>()->alpha, 1.f);
    }

    Vorplex::GridPhasePanel* shopPanel = ShopPanel();
    EXPECT_EQ(shopPanel->IsShown(), c.shown);
    EXPECT_TRUE(shop->activeSelf()) << "the shop only fades";
    const CanvasGroup* shopGroup = shopPanel->canvasGroup.Get();
    EXPECT_FLOAT_EQ(shopGroup->alpha, c.shown ? 1.f : 0.f);
    // The shop object stays active at alpha 0, so blocksRaycasts has to drop along with the alpha.
    // Otherwise an invisible shop would go on taking touches.
    EXPECT_EQ(shopGroup->blocksRaycasts, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    TopBar, PanelsWithWindow,
    ::testing::Values(WindowCase{"MainMenu", [](Vorplex::UI& ui) { ui.ShowMainMenu(); }, true},
                      WindowCase{"SettingsWindow", [](Vorplex::UI& ui) { ui.ShowSettingsWindow(); }, true},
                      WindowCase{"HUD", [](Vorplex::UI& ui) { ui.ShowHUD(); }, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(TopBarTest, TheHudHidesTheBarAtOnceToTouchesAndThenSwitchesItOff) {
    ui->ShowMainMenu();
    Frames(0.5f);
    ui->ShowHUD();
    // No frame has run since ShowHUD, so touches must be cut off inside that call and not by the
    // progress of the fade.
    EXPECT_FALSE(CanvasGroup::InteractableAt(Bar()));
    EXPECT_TRUE(Bar()->activeSelf()) << "it fades out first";
    // The extra 0.05 seconds is three frames of margin past the end of the fade.
    Frames(Vorplex::GridPhasePanel::kFadeSeconds + 0.05f);
    EXPECT_FALSE(Bar()->activeSelf());
    ui->ShowMainMenu();
    // Again no frame in between: the bar must be active as soon as the window is shown, and only
    // its alpha takes time.
    EXPECT_TRUE(Bar()->activeSelf());
    Frames(0.5f);
    EXPECT_FLOAT_EQ(Bar()->GetComponent<CanvasGroup>()->alpha, 1.f);
}

// One more window type name is all a window needs to show the bar.
TEST_F(TopBarTest, AWindowNamedInTheListShowsTheBar) {
    Panel()->shownWith.push_back("UIWindow");  // the result windows' stand-ins for now
    // Going through the HUD switches the bar off first, so its return below can only come from the
    // completed window.
    ui->ShowHUD();
    Frames(0.5f);
    ASSERT_FALSE(Bar()->activeSelf());
    ui->ShowCompletedWindow();
    Frames(0.5f);
    EXPECT_TRUE(Bar()->activeSelf());
    EXPECT_TRUE(Panel()->IsShown());
}

TEST_F(TopBarTest, GoldEarnedWhileTheBarIsAwayShowsAtOnceWhenItReturns) {
    GameObject* services = scene->CreateObject("CurrencyController");
    auto* controller = services->AddComponent<Vorplex::CurrencyController>();
    controller->Gold().Set(80);
    auto* gold = Named<Vorplex::CurrencyViewGold>("TopBar/Gold");
    gold->Construct(controller);
    ui->ShowMainMenu();
    Frames(0.5f);
    EXPECT_EQ(gold->textField->text, "80");

    ui->ShowHUD();
    Frames(0.5f);
    controller->Gold().Add(145);
    ui->ShowMainMenu();
    // Checked without running a frame: 80 + 145 = 225 must be written at once when the bar
    // returns, with no counting up.
    EXPECT_EQ(gold->textField->text, "225");
    // Shown, it counts the next change up over a second.
    controller->Gold().Add(100);
    // The same kind of change on a visible bar must not jump to 225 + 100 = 325. The 63 frames
    // that follow cover the one second of counting with a little to spare.
    EXPECT_NE(gold->textField->text, "325");
    Frames(1.05f);
    EXPECT_EQ(gold->textField->text, "325");
    gold->SetCurrency(nullptr);
}

// The shipped game: the bar with the player's gold in the grid phase, gone during the run, and the
// coins flying into it through the real camera.
TEST(TopBarInTheGame, ShowsTheGoldInTheGridPhaseAndGoesForTheRun) {
    TestSupport::StartedGame game;
    Vorplex::UI* ui = game.Ui();
    GameObject* bar = ui->gameObject()->Find("TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeInHierarchy());
    auto* gold = bar->Find("Gold")->GetComponent<Vorplex::CurrencyViewGold>();
    auto* gems = bar->Find("Gems")->GetComponent<Vorplex::CurrencyViewGems>();
    EXPECT_EQ(gold->textField->text, std::to_string(game.Progress().GoldAmount));
    EXPECT_EQ(gems->textField->text, std::to_string(game.Progress().GemsAmount));

    Vorplex::AttractableParticlesSystemUI* coins = ui->AttractableParticlesSystemUI();
    ASSERT_NE(coins, nullptr);
    int completed = 0;
    coins->OnCompleted.Subscribe([&] { ++completed; });
    coins->Play(coins->WorldPointOf(*game.Menu()->StartButton()->baseRect));
    // This is a copy of the list, so the loops below keep looking at the same 20 coins while the
    // system's own list may change.
    const auto burst = coins->ActiveParticles();
    ASSERT_EQ(burst.size(), 20u);
    std::vector<Vector2> last(burst.size());
    for (int i = 0; i < 120 && completed == 0; ++i) {
        game.session->Frame();
        // Leaving before the positions are read keeps in last the centres from the frame before
        // completion, the final ones seen in flight. The limit of 120 frames ends the loop if
        // completion never comes.
        if (completed) break;
        for (std::size_t k = 0; k < burst.size(); ++k) last[k] = burst[k]->Rect()->ScreenRect().center();
    }
    EXPECT_EQ(completed, 1);
    const Vector2 icon = gold->image->rectTransform()->ScreenRect().center();
    // Only coins whose Randomization is at least 1 are held to the target: their last centre must
    // be less than one pixel from the icon's centre.
    for (std::size_t k = 0; k < burst.size(); ++k)
        if (burst[k]->Randomization() >= 1.f) {
            EXPECT_LT((last[k] - icon).Magnitude(), 1.f) << "coin " << k;
        }

    game.Put(TestSupport::kFirstRobot);
    game.PressStart();
    game.session->Frames(30);
    ASSERT_EQ(game.Current(), game.Falling());
    EXPECT_FALSE(bar->activeSelf()) << "the HUD has the top of the screen";
}

}  // namespace
