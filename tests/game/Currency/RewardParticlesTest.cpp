// The flying coins of the user-interface template: the pool, bursts side by side, what switching the
// UI off does to them, where a burst starts and ends on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CurrencyFixture.h"
#include "Utilities/Utilities.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace Engine;
using Vorplex::AttractableParticleUI;
using Particles = Vorplex::AttractableParticlesSystemUI::Particles;

namespace {

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

// Counts finished bursts in completed and keeps the Start button and the gold icon as the two ends
// of a flight. Tests start a burst, run frames by number or until completed changes, then look at
// the pool, the active list and the layer.
class RewardParticlesTest : public CurrencyTesting::CurrencyUiFixture {
protected:
    void SetUp() override {
        CurrencyUiFixture::SetUp();
        completedToken = particles->OnCompleted.Subscribe([this] { ++completed; });
        ui->ShowMainMenu();
        Frames(30);  // the menu open and laid out, the pool made
        start = RectAt("Content/MainMenu/Base/StartButton");
        icon = RectAt("TopBar/Gold/Icon");
    }
    GameObject* Layer() const { return copy->Find("RewardParticles"); }
    // Reads each coin's own flag and not its state in the hierarchy, so a coin left on is counted
    // even if a parent is switched off.
    std::size_t ShownCoins() const {
        std::size_t n = 0;
        GameObject* layer = Layer();
        for (std::size_t i = 0; i < layer->childCount(); ++i) n += layer->GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }
    // Frames until the next burst ends (or a limit), then how many were run.
    int RunToCompletion(int limit = 200) {
        const int before = completed;
        int frames = 0;
        while (completed == before && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    Vector3 From() const { return particles->WorldPointOf(*start); }

    int completed = 0;
    EventToken completedToken = 0;
    RectTransform* start = nullptr;
    RectTransform* icon = nullptr;
};

TEST_F(RewardParticlesTest, SixtyFourIdleCoinsAreMadeAtStart) {
    EXPECT_EQ(particles->PooledParticles().size(), 64u);
    EXPECT_TRUE(particles->ActiveParticles().empty());
    ASSERT_NE(Layer(), nullptr);
    EXPECT_EQ(Layer()->childCount(), 64u);
    EXPECT_EQ(ShownCoins(), 0u);
    // The coin they are copied from stays out of the layer and never shows.
    GameObject* coin = copy->Find("CoinParticle");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(particles->particlePrefab.Get(), coin->GetComponent<AttractableParticleUI>());
}

// 100 - 64 = 36 coins are added within the Play call, before any frame. They join the pool when
// the burst ends, so a second burst of 100 adds none.
TEST_F(RewardParticlesTest, ABurstOfAHundredGrowsThePoolByThirtySixForGood) {
    particles->Play(From(), 100);
    EXPECT_EQ(particles->ActiveParticles().size(), 100u);
    EXPECT_TRUE(particles->PooledParticles().empty());
    EXPECT_EQ(Layer()->childCount(), 100u);
    RunToCompletion();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(particles->PooledParticles().size(), 100u);
    EXPECT_TRUE(particles->ActiveParticles().empty());
    EXPECT_EQ(ShownCoins(), 0u);

    particles->Play(From(), 100);
    EXPECT_EQ(Layer()->childCount(), 100u) << "the grown pool serves the next burst";
    RunToCompletion();
    EXPECT_EQ(particles->PooledParticles().size(), 100u);
}

TEST_F(RewardParticlesTest, TheShortFormSplashesTwentyCoinsForASecond) {
    particles->Play(From());
    // A copy, because the active list loses these coins when the burst ends while the test still
    // wants to look at them.
    const Particles burst = particles->ActiveParticles();
    ASSERT_EQ(burst.size(), 20u);
    // A set of addresses: twenty entries prove that no coin was handed out twice.
    std::set<const AttractableParticleUI*> distinct;
    for (const auto& p : burst) {
        distinct.insert(p.Get());
        EXPECT_TRUE(p->IsActive());
        EXPECT_EQ(p->Picture()->sprite, "coin");
    }
    EXPECT_EQ(distinct.size(), 20u);
    const int frames = RunToCompletion();
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(frames, 61, 2) << "half a second out, half a second in";
    EXPECT_EQ(ShownCoins(), 0u);
}

TEST_F(RewardParticlesTest, CoinsSpreadAroundTheStartThenEndOnTheGoldIcon) {
    const Vector2 from = start->ScreenRect().center();
    // The splash radius is in canvas units; the canvas scale turns it into the screen pixels that
    // ScreenRect uses.
    const float radius = particles->splashRadius * ui->Canvas()->scaleFactor();
    particles->Play(From());
    const Particles burst = particles->ActiveParticles();
    ASSERT_EQ(burst.size(), 20u);

    // At the end of the splash every coin is out in the disc round the start, full size or nearly.
    Frames(31);
    float spread = 0.f;
    for (const auto& p : burst) {
        const Vector2 at = p->Rect()->ScreenRect().center();
        EXPECT_LE(Distance(at, from), radius + 1.f);
        spread = std::max(spread, Distance(at, from));
        // Coins differ in how far they get, and the slowest end up to a tenth short of full size,
        // hence 0.89 and not 1.
        EXPECT_GE(p->transform()->localScale().x, 0.89f);
    }
    EXPECT_GT(spread, radius * 0.3f) << "spread out, not on one spot";

    // The frame before the burst ends shows where the coins came to rest.
    std::vector<Vector2> last(burst.size());
    std::vector<float> scale(burst.size());
    // A finished burst gives its coins back, so their places are recorded after each frame except
    // the one that completes it. What remains in the arrays is the last frame in flight.
    while (completed == 0) {
        Frame();
        if (completed) break;
        for (std::size_t i = 0; i < burst.size(); ++i) {
            last[i] = burst[i]->Rect()->ScreenRect().center();
            scale[i] = burst[i]->transform()->localScale().x;
        }
    }
    const Vector2 target = icon->ScreenRect().center();
    // A coin sets off from somewhere in the splash disc, so its way is at most the distance plus
    // the radius, and a slow coin may have a tenth of that left. With a distance of 800 and a
    // radius of 200 that is 100, plus one pixel for rounding.
    const float shortBy = 0.1f * (Distance(from, target) + radius) + 1.f;
    int onTheIcon = 0;
    for (std::size_t i = 0; i < burst.size(); ++i) {
        // A factor of 1 or more brings the coin all the way: on the icon and shrunk to nothing
        // before the burst ends.
        if (burst[i]->Randomization() >= 1.f) {
            EXPECT_LT(Distance(last[i], target), 1.f) << "coin " << i;
            EXPECT_FLOAT_EQ(scale[i], 0.f);
            ++onTheIcon;
        } else {
            // The slower ones stop a little short, which spreads the arrival.
            EXPECT_LE(Distance(last[i], target), shortBy) << "coin " << i;
            EXPECT_LE(scale[i], 0.11f);
        }
    }
    // Makes sure the exact case above was tested on at least one coin, as the factors differ from
    // coin to coin.
    EXPECT_GT(onTheIcon, 0);
}

TEST_F(RewardParticlesTest, OverlappingBurstsKeepTheirOwnCoins) {
    particles->Play(From(), 20);
    const Particles first = particles->ActiveParticles();
    Frames(20);
    particles->Play(From(), 20);
    ASSERT_EQ(particles->ActiveParticles().size(), 40u);
    std::set<const AttractableParticleUI*> firstSet;
    for (const auto& p : first) firstSet.insert(p.Get());
    std::vector<Engine::Weak<AttractableParticleUI>> second;
    // The second burst's coins are those active now that were not in the first list. Exactly
    // twenty of them means the bursts share none.
    for (const auto& p : particles->ActiveParticles())
        if (!firstSet.count(p.Get())) second.push_back(p);
    ASSERT_EQ(second.size(), 20u);

    RunToCompletion();
    EXPECT_EQ(completed, 1);
    // The first burst is over and its coins are back in the pool, while the second, started 20
    // frames later, is still on its way.
    for (const auto& p : first) EXPECT_FALSE(p->IsActive());
    for (const auto& p : second) EXPECT_TRUE(p->IsActive()) << "the later burst flies on";
    EXPECT_EQ(particles->ActiveParticles().size(), 20u);
    RunToCompletion();
    EXPECT_EQ(completed, 2);
    // Forty coins fit into the 64, so two bursts side by side did not make the pool grow.
    EXPECT_EQ(particles->PooledParticles().size(), 64u);
}

TEST_F(RewardParticlesTest, SwitchingTheUiOffMidBurstLeavesNoCoinWhenItComesBack) {
    particles->Play(From(), 30);
    Frames(20);
    // Switching off ends the burst and returns its coins. The frame in between lets the system see
    // a whole frame while off.
    copy->SetActive(false);
    Frame();
    copy->SetActive(true);
    EXPECT_EQ(ShownCoins(), 0u);
    EXPECT_TRUE(particles->ActiveParticles().empty());
    EXPECT_EQ(particles->PooledParticles().size(), 64u);
    EXPECT_EQ(particles->PlayingCount(), 0u);
    // More than the full second of a burst, so one that was merely paused would have finished and
    // been counted.
    Frames(90);
    EXPECT_EQ(ShownCoins(), 0u);
    EXPECT_EQ(completed, 0) << "an ended burst does not report completion";

    particles->Play(From(), 10);
    EXPECT_EQ(ShownCoins(), 10u);
    RunToCompletion();
    EXPECT_EQ(completed, 1);
}

TEST_F(RewardParticlesTest, StopEndsTheBurstsSoTheNextOneHasItsCoinsToItself) {
    // Takes the whole pool, so the second burst of 64 must reuse the very coins that Stop
    // returned.
    particles->Play(From(), 64);
    Frames(10);
    particles->Stop();
    EXPECT_EQ(ShownCoins(), 0u);
    EXPECT_EQ(particles->PlayingCount(), 0u);

    // The same coins, from the pool, in a burst to another place: nothing pulls them back.
    const Vector3 elsewhere = particles->WorldPointOf(*RectAt("Content/MainMenu/Base/settingsButton"));
    // Starts and ends at the same point, away from the first burst's path. Just one completion is
    // expected, since the stopped burst reports none.
    particles->Play(elsewhere, elsewhere, 64);
    Frames(70);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(particles->PooledParticles().size(), 64u);
}

// Without coins a burst still counts as playing and keeps its full time, so whoever waits for
// completion is told at the usual moment.
TEST_F(RewardParticlesTest, ABurstOfNoCoinsWaitsThroughBothHalvesThenReports) {
    particles->Play(From(), 0);
    EXPECT_EQ(ShownCoins(), 0u);
    EXPECT_EQ(particles->PlayingCount(), 1u);
    const int frames = RunToCompletion();
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(frames, 61, 2);
}

TEST_F(RewardParticlesTest, ABurstOfNoTimeLandsAtOnce) {
    // With a duration of zero, a progress worked out as time divided by duration would be not a
    // number, and the coins would keep it in their position and scale. The checks below look for
    // that.
    particles->Play(From(), particles->WorldPointOf(*icon), 5, 0.f);
    const Particles burst = particles->ActiveParticles();
    const int frames = RunToCompletion();
    EXPECT_EQ(completed, 1);
    EXPECT_LE(frames, 3);
    for (const auto& p : burst) {
        EXPECT_FALSE(std::isnan(p->Rect()->anchoredPosition.x));
        EXPECT_FALSE(std::isnan(p->transform()->localScale().x));
    }
}

// A burst asked for by something that wakes with the user interface, before its first frame.
class RewardParticlesBeforeStart : public CurrencyTesting::CurrencyUiFixture {};

TEST_F(RewardParticlesBeforeStart, ABurstBeforeTheFirstFrameKeepsItsCoins) {
    int completed = 0;
    particles->OnCompleted.Subscribe([&] { ++completed; });
    // No frame has run, so no element has been laid out to start from. The middle of the camera's
    // view, 10 units in front of it, serves instead.
    const Vector3 from = GameCamera()->ViewportToWorldPoint({0.5f, 0.5f, 10.f});
    particles->Play(from, 12);
    EXPECT_EQ(particles->ActiveParticles().size(), 12u);
    Frames(2);
    EXPECT_EQ(particles->ActiveParticles().size(), 12u);
    // The handles turn false when their object is destroyed, so this fails if filling the pool on
    // the first frame cleared coins already in flight.
    for (const auto& p : particles->ActiveParticles()) EXPECT_TRUE(p) << "not swept away by the start";
    Frames(70);
    EXPECT_EQ(completed, 1);
    // The twelve early coins are part of the 64 and do not come on top of them.
    EXPECT_EQ(particles->PooledParticles().size(), 64u);
}

// A rect's world point, turned back into a canvas point (as a burst does), lands on the rect.
struct PlaceCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class RectWorldPoint : public CurrencyTesting::CurrencyUiFixture,
                       public ::testing::WithParamInterface<PlaceCase> {
protected:
    // Does not call the base SetUp, which would open the scene at 1080 by 1920 first.
    void SetUp() override {
        Open(GetParam().width, GetParam().height);
        ui->ShowMainMenu();
        Frames(30);
    }
};

TEST_P(RectWorldPoint, LandsBackOnTheRect) {
    // Corners and edges of the screen as well as the game's own elements.
    GameObject* layer = copy->Find("RewardParticles");
    std::vector<RectTransform*> targets = {RectAt("TopBar/Gold/Icon"), RectAt("TopBar/Gems/Icon"),
                                           RectAt("Content/MainMenu/Base/StartButton"),
                                           RectAt("Content/MainMenu/Base/settingsButton")};
    const Vector2 anchors[] = {{0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}, {0.9f, 0.2f}};
    for (const Vector2& a : anchors) {
        RectTransform* probe = copy->CreateChild("Probe")->AddComponent<RectTransform>();
        probe->anchorMin = probe->anchorMax = a;
        probe->sizeDelta = {40.f, 40.f};
        // Moves the probe inwards from its anchor: 40 units each way from a corner, and for (0.9,
        // 0.2) by -32 and 24, so its centre stays on the screen.
        probe->anchoredPosition = {(0.5f - a.x) * 80.f, (0.5f - a.y) * 80.f};
        targets.push_back(probe);
    }
    std::vector<RectTransform*> marks;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The marks sit in the layer the coins fly in, so a position assigned to them means the
        // same as one assigned to a coin.
        RectTransform* mark = layer->CreateChild("Mark")->AddComponent<RectTransform>();
        mark->sizeDelta = {10.f, 10.f};
        marks.push_back(mark);
    }
    // Lays out the new probes, whose rects are read next. The second frame does the same for the
    // marks once they are moved.
    Frame();
    const RectTransform& canvas = *ui->CanvasRectTransform();
    // The round trip under test: from a rect on screen to a point in the world through the tilted
    // camera, and back to a canvas position.
    for (std::size_t i = 0; i < targets.size(); ++i)
        marks[i]->anchoredPosition = Vorplex::Utilities::WorldToCanvasPosition(
            canvas, *GameCamera(), particles->WorldPointOf(*targets[i]));
    Frame();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Vector2 want = targets[i]->ScreenRect().center();
        const Vector2 got = marks[i]->ScreenRect().center();
        EXPECT_LT(Distance(got, want), 0.5f) << targets[i]->gameObject()->Path() << " at (" << want.x << ", "
                                             << want.y << "), mark at (" << got.x << ", " << got.y << ")";
    }
}

// The phone size has the reference's proportions at half the scale, while the other two change the
// proportions, one wider and one narrower. Errors in scale and in aspect thus show up in different
// cases.
INSTANTIATE_TEST_SUITE_P(Screens, RectWorldPoint,
                         ::testing::Values(PlaceCase{"Reference", 1080, 1920}, PlaceCase{"Phone", 540, 960},
                                           PlaceCase{"Landscape", 960, 540}, PlaceCase{"Tall", 720, 1600}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
