// The leaderboard panel as the content builds it from the shipped data, drawn in a real OpenGL context in
// the middle of a climb and at its end, and the better-than bar under it: each part shows its colours
// where it is laid out, and the player's row ends where the floating copy was.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../engine/render/UiRenderFixture.h"
#include "BetterThanBar/BetterThanBar.h"
#include "ContentData.h"
#include "FakeLeaderboard/FakeLeaderboard.h"
#include "FakeLeaderboard/FakeLeaderboardItem.h"
#include "LeaderboardContent.h"
#include "UI/Currency/Counter.h"
#include "UiStyle.h"
#include "engine/core/Random.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "support/TestSupport.h"

using namespace UiRenderTesting;
namespace fs = std::filesystem;
namespace Palette = Content::UiStyle::Palette;

namespace {

// Plays a climb and a fall on a real panel, draws it and reads pixels back to check that colours
// appear where the layout puts the parts. SetUp builds the board and the bar anew for each test,
// over a preferences store of its own. A test then stores a rank, plays, runs half of the
// animation, takes a shot and does the same for the end. Screen rectangles come from the live
// objects but pixels from the last drawing, so a shot must follow the frames before colours are
// counted.
class LeaderboardRender : public UiRenderOpenGL {
protected:
    void SetUp() override {
        UiRenderOpenGL::SetUp();
        // A skip or a fatal failure in the base's SetUp only returns from that function, so it has
        // to be asked for here before anything is built on the canvas.
        if (IsSkipped() || HasFatalFailure()) return;
        // The preferences are pointed at the test's own folder first; the default store is then
        // reset so that it brings no rank from an earlier test.
        Engine::DataDir::Set(temp.Path());
        Engine::Preferences::ResetDefault();
        Engine::Random::Seed(7);
        std::string error;
        auto loaded = Content::LoadLeaderboardData(Content::DefaultAssetsDir(), &error);
        ASSERT_TRUE(loaded) << error;
        data = *loaded;
        // Where the completed window puts it: a 960 x 1000 area in the upper part of the screen.
        GameObject* area = Add(canvas_->gameObject(), "Area", {960.f, 1000.f}, {0.f, 300.f})->gameObject();
        board = Content::BuildFakeLeaderboard(area, data);
        GameObject* under = Add(canvas_->gameObject(), "Under", {960.f, 300.f}, {0.f, -640.f})->gameObject();
        bar = Content::BuildBetterThanBar(under);
        Frames(1);
    }
    // This runs after a skipped SetUp as well, when the data folder was not set.
    void TearDown() override {
        Engine::DataDir::Reset();
        Engine::Preferences::ResetDefault();
        UiRenderOpenGL::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    // Draws first, which also gives the pixel checks after it their picture. The image goes to the
    // folder named by the environment variable, or else to the test's temporary folder.
    void Shot(UiRenderer& renderer, const char* name) {
        Draw(renderer);
        const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR");
        Save(((dir ? fs::path(dir) : temp.Path()) / name).string().c_str());
    }
    std::size_t Count(const Rect& r, Rgb want, int tolerance) const {
        std::size_t n = 0;
        for (float y = r.y; y < r.yMax(); y += 1.f)
            for (float x = r.x; x < r.xMax(); x += 1.f) n += Near(At(x, y), want, tolerance) ? 1 : 0;
        return n;
    }
    float Share(const Rect& r, Rgb want, int tolerance) const {
        // At least 1, so an empty rectangle gives a share of 0 and not a division by zero.
        const float all = std::max(1.f, std::floor(r.width) * std::floor(r.height));
        return static_cast<float>(Count(r, want, tolerance)) / all;
    }
    static Rect Of(const Component* c) { return c->GetComponent<RectTransform>()->ScreenRect(); }
    // A band across the middle of a row, clear of its rounded ends.
    static Rect Inner(Rect r) { return {r.x + 40.f, r.y + r.height * 0.3f, r.width - 80.f, r.height * 0.4f}; }

    TestSupport::TempDir temp;
    Content::LeaderboardContentData data;
    Vorplex::FakeLeaderboard* board = nullptr;
    Vorplex::BetterThanBar* bar = nullptr;
};

TEST_F(LeaderboardRender, ClimbShowsTheFloatingRowOverTheListThenThePlayersOwnRow) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    Engine::Preferences::Default().SetInt(Vorplex::FakeLeaderboard::saveKey, 1234);
    bar->SetPercent(0.62f);
    bool done = false;
    board->Play([&] { done = true; });
    const float seconds = data.rankCounterAnimationDuration;
    // Frames last a sixtieth of a second, so 30 for each second of the animation run half of it:
    // the copy is on show and the count is between its ends.
    Frames(static_cast<int>(seconds * 30.f));
    ASSERT_FALSE(done);
    Shot(renderer, "leaderboard-climb-middle.png");

    Vorplex::FakeLeaderboardItem* front = board->frontPlayerItem.Get();
    // Kept by value for the comparison at the end, when the copy is hidden.
    const Rect floating = Of(front);
    const Rgb gold = Bytes(front->highlightColor);
    // The share asked for is well below 1, as the row's texts and icon may cover part of the band.
    EXPECT_GT(Share(Inner(floating), gold, 10), 0.4f) << "the floating player row in gold";
    EXPECT_GT(Count(Of(front->icon.Get()), Bytes(data.rankUpColor), 12), 300u) << "its green rank-up badge";
    EXPECT_GT(Count(Of(front->username.Get()), Bytes(Palette::Ink), 40), 100u) << "\"YOU\" in ink";
    const int shown = std::stoi(front->RankCounter()->label->text);
    EXPECT_LT(shown, board->PreviousRank()) << "counting down";
    EXPECT_GT(shown, board->CurrentRank());

    const Rect title = Of(board->gameObject()->Find("Panel/Title")->GetComponent<Engine::Image>());
    EXPECT_GT(Share(title, Bytes(Palette::Blue), 8), 0.5f) << "blue title ribbon";
    EXPECT_GT(Count(title, {255, 255, 255}, 30), 400u) << "white LEADERBOARD";
    // The list's rows are white cards with a flag in colour and a name in ink.
    const Rect list = Of(board->scrollRect.Get());
    EXPECT_GT(Share(list, {255, 255, 255}, 4), 0.3f) << "white rows in the list";

    Frames(static_cast<int>(seconds * 30.f) + 10);
    ASSERT_TRUE(done);
    Shot(renderer, "leaderboard-climb-end.png");
    Vorplex::FakeLeaderboardItem* target = board->TargetPlayerItem();
    ASSERT_NE(target, nullptr);
    const Rect resting = Of(target);
    EXPECT_NEAR(resting.center().y, floating.center().y, 1.f)
        << "the player's row comes to rest under the copy";
    EXPECT_GT(Share(Inner(resting), gold, 10), 0.4f) << "the player's own row in gold";
    EXPECT_EQ(target->RankCounter()->label->text, std::to_string(board->CurrentRank()));
    EXPECT_GT(Count(Of(target->icon.Get()), Bytes(data.rankUpColor), 12), 300u);
    // The rows above and below are everyone else's: white.
    const Rect above = Of(board->items[1].Get());
    // Row 1 lies directly above the player, who sits on row 2 after a climb that ends at rank 3 or
    // further down.
    EXPECT_GT(Share(Inner(above), {255, 255, 255}, 4), 0.3f);

    const Rect barRect = Of(bar->bar.Get());
    const Rect arrow = Of(bar->arrow.Get());
    // The arrow's middle belongs at 62 % of the bar's width from its left edge: on a bar 100 wide
    // that starts at 10, this is 72.
    EXPECT_NEAR(arrow.center().x, barRect.x + barRect.width * 0.62f, 1.5f) << "the arrow at 62 %";
    EXPECT_GT(Count(arrow, Bytes(Palette::Ink), 20), 100u) << "the ink pointer";
    // The bar is red towards its low end and green towards its high end; the two points lie a
    // tenth of the width in from either side.
    EXPECT_TRUE(Near(At(barRect.x + barRect.width * 0.1f, barRect.center().y), Bytes(Palette::Red), 8));
    EXPECT_TRUE(Near(At(barRect.x + barRect.width * 0.9f, barRect.center().y), Bytes(Palette::Green), 8));
    EXPECT_GT(Count(Of(bar->text.Get()), {100, 221, 23}, 30), 100u) << "the green 62%";
}

TEST_F(LeaderboardRender, FallShowsTheRankDownBadgeAndEndsOnTheSameRow) {
    UiRenderer renderer;
    ASSERT_TRUE(renderer.ready());
    Engine::Preferences::Default().SetInt(Vorplex::FakeLeaderboard::saveKey, 40);
    bar->SetPercent(0.3f);
    board->Play(false, nullptr);
    Frames(static_cast<int>(data.rankCounterAnimationDuration * 30.f));
    Shot(renderer, "leaderboard-fall-middle.png");
    Vorplex::FakeLeaderboardItem* front = board->frontPlayerItem.Get();
    const Rect floating = Of(front);
    EXPECT_GT(Count(Of(front->icon.Get()), Bytes(data.rankDownColor), 12), 300u) << "the red rank-down badge";

    Frames(static_cast<int>(data.rankCounterAnimationDuration * 30.f) + 10);
    Shot(renderer, "leaderboard-fall-end.png");
    // No callback was given to Play, so the hidden copy is the sign that the animation has ended.
    EXPECT_FALSE(front->gameObject()->activeInHierarchy());
    EXPECT_NEAR(Of(board->TargetPlayerItem()).center().y, floating.center().y, 1.f);
    // The text's colour follows the value: orange at 30 %, green at 62 % in the climb test.
    EXPECT_GT(Count(Of(bar->text.Get()), {255, 109, 0}, 30), 100u) << "the orange 30%";
}

}  // namespace
