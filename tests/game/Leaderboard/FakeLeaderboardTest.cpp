// The fake leaderboard: how a preparation moves the stored rank and fills the rows, how the animation
// counts and scrolls and ends, and how the rank is started, kept and reset in the preferences store.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

using namespace LeaderboardTesting;

namespace {

// Drives a fake leaderboard panel frame by frame and checks the rank it keeps, the rows it fills
// and how its animation runs. The parameterised cases give a stored rank, a change and a
// direction, and state the rank, the player's row and the top row's rank that must follow. The
// single tests go on to Play, whose animation ends by calling back and leaving the board
// unprepared. A test builds the board before using it and sets the stored rank before the
// preparation that starts from it. That rank outlives a preparation, so the next one continues
// from it.
struct PreparationCase {
    const char* name;
    std::int32_t stored;
    std::int32_t decrement;
    bool up;
    std::int32_t rank;     // stored after the preparation
    std::size_t index;     // the player's row, 0 = top
    std::int32_t topRank;  // shown by the top row; one more per row downwards
};

void PrintTo(const PreparationCase& c, std::ostream* os) {
    *os << c.name;
}

class Preparation : public LeaderboardFixture, public ::testing::WithParamInterface<PreparationCase> {};

TEST_P(Preparation, MovesTheStoredRankAndFillsTheRowsAroundThePlayer) {
    const PreparationCase& c = GetParam();
    Build(TestData(c.decrement));
    Store(c.stored);
    board->Initialize(c.up);

    EXPECT_EQ(board->PreviousRank(), c.stored);
    EXPECT_EQ(board->CurrentRank(), c.rank);
    EXPECT_EQ(RankOnDisk(), c.rank) << "written to disk at once";
    EXPECT_TRUE(board->IsInitialized());
    EXPECT_EQ(board->IsUp(), c.up);

    ASSERT_EQ(board->items.size(), 10u);
    // The rows show consecutive ranks: with topRank 38 they read 38 to 47, and the player's 45
    // falls on row 7.
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 0; i < 10; ++i) expected.push_back(c.topRank + i);
    EXPECT_EQ(RowRanks(), expected);
    for (std::size_t i = 0; i < board->items.size(); ++i)
        EXPECT_EQ(Label(Row(i)), std::to_string(c.topRank + static_cast<std::int32_t>(i))) << "row " << i;

    FakeLeaderboardItem* target = board->TargetPlayerItem();
    ASSERT_EQ(target, Row(c.index));
    EXPECT_EQ(Name(target), "YOU");
    EXPECT_EQ(target->icon->sprite, c.up ? Content::kRankUpSprite : Content::kRankDownSprite);
    EXPECT_FALSE(ContentShown(target)) << "revealed only when the animation ends";
    EXPECT_EQ(target->frame->color, target->highlightColor);
    for (std::size_t i = 0; i < board->items.size(); ++i) {
        if (i == c.index) continue;
        EXPECT_TRUE(ContentShown(Row(i))) << "row " << i;
        EXPECT_NE(Name(Row(i)), "YOU") << "row " << i;
        EXPECT_EQ(Row(i)->frame->color, Row(i)->frameColor) << "row " << i;
    }

    EXPECT_TRUE(FrontShown());
    EXPECT_EQ(Name(Front()), "YOU");
    EXPECT_EQ(Label(Front()), std::to_string(c.stored)) << "the copy starts from the old rank";
    EXPECT_EQ(Front()->icon->sprite, target->icon->sprite);
    EXPECT_EQ(Front()->icon->color, target->icon->color);
    // A normalized position of 1 is the top of the list and 0 the bottom. A climb starts at 0.25
    // and rises to 1, a fall starts at 0.75 and sinks to 0.
    EXPECT_NEAR(Scroll(), c.up ? 0.25f : 0.75f, 1e-4f);
}

// A climb's rank stops at 1, and the player's row is the rank less one, at most 2: rank 2 gives
// row 1, rank 1204 gives row 2 and a top row of 1202. A fall puts the player on row 7, so rank 4
// leaves 4 - 7 = -3 on the top row.
INSTANTIATE_TEST_SUITE_P(
    FakeLeaderboard, Preparation,
    ::testing::Values(PreparationCase{"ClimbFromFiveByThreeToTheSecondRow", 5, 3, true, 2, 1, 1},
                      PreparationCase{"ClimbPastTheTopStopsAtOne", 2, 4, true, 1, 0, 1},
                      PreparationCase{"ClimbFromThreeByTwoToTheTopRow", 3, 2, true, 1, 0, 1},
                      PreparationCase{"ClimbToThreeSitsOnTheThirdRow", 8, 5, true, 3, 2, 1},
                      PreparationCase{"ClimbFromFarDownSitsOnTheThirdRow", 1234, 30, true, 1204, 2, 1202},
                      PreparationCase{"ClimbByNothingKeepsTheRank", 50, 0, true, 50, 2, 48},
                      PreparationCase{"FallSitsThirdFromTheBottom", 40, 5, false, 45, 7, 38},
                      PreparationCase{"FallFromTheTopShowsRanksBelowOne", 1, 3, false, 4, 7, -3}),
    [](const ::testing::TestParamInfo<PreparationCase>& info) { return std::string(info.param.name); });

class FakeLeaderboardTest : public LeaderboardFixture {};

TEST_F(FakeLeaderboardTest, ClimbCountsTheFloatingRowDownAndEndsOnThePlayersOwnRow) {
    Build(TestData(3));
    Store(5);
    int completions = 0;
    board->Play([&] { ++completions; });
    FakeLeaderboardItem* target = board->TargetPlayerItem();
    ASSERT_EQ(target, Row(1));

    std::vector<std::string> shown{Label(Front())};
    float lastScroll = Scroll();
    bool scrollRises = true;
    // With one second of counting the callback is due after about 60 frames; the limit of 70 ends
    // the loop if it does not come.
    for (int frame = 0; frame < 70 && completions == 0; ++frame) {
        Frame();
        // The frame that completes has already hidden the copy and revealed the player's row, so
        // it is left out here. The label 2 must therefore appear on an earlier frame.
        if (completions == 0) {
            // Only changes are kept, so a number held over many frames counts once, while a
            // skipped number or a step back breaks the comparison below.
            if (Label(Front()) != shown.back()) shown.push_back(Label(Front()));
            EXPECT_TRUE(FrontShown());
            EXPECT_FALSE(ContentShown(target));
        }
        scrollRises = scrollRises && Scroll() >= lastScroll;
        lastScroll = Scroll();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2"}));
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(scrollRises);
    EXPECT_NEAR(Scroll(), 1.f, 1e-4f) << "the list ends at its top";
    EXPECT_TRUE(ContentShown(target));
    EXPECT_FALSE(FrontShown());
    EXPECT_FALSE(board->IsInitialized());
    EXPECT_EQ(Label(target), "2");

    Seconds(2.f);
    EXPECT_EQ(completions, 1) << "called once";
    EXPECT_EQ(board->CurrentRank(), 2) << "an animation moves nothing by itself";
}

TEST_F(FakeLeaderboardTest, FallScrollsToTheBottomAndCountsUp) {
    Build(TestData(4));
    Store(10);
    bool done = false;
    board->Play(false, [&] { done = true; });
    EXPECT_EQ(board->CurrentRank(), 14);
    // Half of the one-second count is 30 frames, where the label must lie strictly between 10 and
    // 14. The 0.6 seconds after it add 36 frames, past the 60 needed.
    Seconds(0.5f);
    const int halfway = std::stoi(Label(Front()));
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 14);
    Seconds(0.6f);
    ASSERT_TRUE(done);
    EXPECT_NEAR(Scroll(), 0.f, 1e-4f);
    EXPECT_EQ(Label(Front()), "14");
    EXPECT_EQ(board->TargetPlayerItem(), Row(7));
    EXPECT_TRUE(ContentShown(Row(7)));
}

TEST_F(FakeLeaderboardTest, EveryPlayAfterAFinishedOneMovesTheRankAgain) {
    Build(TestData(3));
    Store(100);
    int completions = 0;
    for (int level = 1; level <= 3; ++level) {
        board->Play([&] { ++completions; });
        // 72 frames outlast the animation. It must be over before the next Play, because a board
        // still prepared for the same direction is played without moving the rank.
        Seconds(1.2f);
        EXPECT_EQ(completions, level);
        EXPECT_EQ(RankOnDisk(), 100 - 3 * level);
    }
}

TEST_F(FakeLeaderboardTest, PlayPreparesOnlyWhatIsNotPreparedForItsDirection) {
    Build(TestData(3));
    Store(100);
    board->Initialize();
    EXPECT_EQ(RankOnDisk(), 97) << "a prepared board has moved the rank, played or not";
    board->Play(true, nullptr);
    EXPECT_EQ(RankOnDisk(), 97) << "prepared for a climb already";
    Seconds(1.2f);

    board->Initialize(true);
    ASSERT_EQ(RankOnDisk(), 94);
    // The unplayed climb is not taken back: the fall starts from its stored 94 and adds 3, giving
    // 97.
    board->Play(false, nullptr);
    EXPECT_EQ(RankOnDisk(), 97) << "prepared anew for the fall";
    EXPECT_EQ(board->PreviousRank(), 94);
    EXPECT_FALSE(board->IsUp());
}

TEST_F(FakeLeaderboardTest, LastTimesPlayerRowLooksLikeAnyOtherRowNextTime) {
    Build(TestData(3));
    Store(40);
    // A fall puts the player on row 7 with a tinted rank-down icon; the climb after it on row 2.
    board->Play(false, nullptr);
    Seconds(1.2f);
    board->Play(true, nullptr);
    FakeLeaderboardItem* old = Row(7);
    EXPECT_TRUE(ContentShown(old));
    EXPECT_EQ(old->frame->color, old->frameColor);
    EXPECT_EQ(old->icon->color, Engine::Color::White()) << "a flag in its own colours";
    EXPECT_TRUE(old->icon->sprite == "FlagA" || old->icon->sprite == "FlagB") << old->icon->sprite;
    EXPECT_NE(Name(old), "YOU");
    EXPECT_EQ(board->TargetPlayerItem(), Row(2));
}

TEST_F(FakeLeaderboardTest, AFreshStoreStartsAtARandomRankThatTheNextPreparationStores) {
    Content::LeaderboardContentData data = TestData(25);
    Build(data);
    std::set<std::int32_t> starts;
    for (int run = 0; run < 20; ++run) {
        // Each preparation stores a rank, so the key is removed every round to make the board draw
        // a new start.
        Engine::Preferences::Default().DeleteKey(FakeLeaderboard::saveKey);
        const std::int32_t peek = board->CurrentRank();
        EXPECT_GE(peek, data.minInitialRank);
        EXPECT_LT(peek, data.maxInitialRank);
        EXPECT_FALSE(Engine::Preferences::Default().HasKey(FakeLeaderboard::saveKey))
            << "reading stores nothing";
        board->Initialize(true);
        const std::int32_t start = board->PreviousRank();
        EXPECT_GE(start, data.minInitialRank);
        EXPECT_LT(start, data.maxInitialRank);
        EXPECT_EQ(RankOnDisk(), start - 25);
        starts.insert(start);
    }
    EXPECT_GT(starts.size(), 10u) << "drawn, not fixed";
}

TEST_F(FakeLeaderboardTest, ADamagedStoredRankCountsAsNone) {
    Content::LeaderboardContentData data = TestData(10);
    Build(data);
    // Ranks begin at 1, so for zero and below the preparation draws a start between 900 and 1499,
    // as it does for a missing key.
    for (std::int32_t damaged : {0, -17}) {
        Store(damaged);
        board->Initialize(true);
        EXPECT_GE(board->PreviousRank(), data.minInitialRank) << damaged;
        EXPECT_LT(board->PreviousRank(), data.maxInitialRank) << damaged;
    }
}

TEST_F(FakeLeaderboardTest, AFallFromTheLargestRankStaysThere) {
    Build(TestData(60));
    // Ten below the 32-bit maximum, a fall of 60 would pass it by 50, so the sum has to stop at
    // the maximum and not wrap to a negative rank.
    Store(std::numeric_limits<std::int32_t>::max() - 10);
    board->Initialize(false);
    EXPECT_EQ(board->CurrentRank(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(FakeLeaderboardTest, ResetRankStoresAFreshStartOnDisk) {
    Content::LeaderboardContentData data = TestData(3);
    Build(data);
    Store(5);
    board->ResetRank();
    EXPECT_GE(RankOnDisk(), data.minInitialRank);
    EXPECT_LT(RankOnDisk(), data.maxInitialRank);
    EXPECT_EQ(board->CurrentRank(), RankOnDisk());
}

TEST_F(FakeLeaderboardTest, TheSameSeedFillsTheSameBoard) {
    Build(TestData(3));
    auto prepare = [&] {
        // Without this the second round would start from the rank the first one stored instead of
        // drawing it again from the seed.
        Engine::Preferences::Default().DeleteAll();
        Engine::Random::Seed(99);
        board->Initialize(true);
        std::vector<std::string> rows{std::to_string(board->PreviousRank())};
        for (const auto& item : board->items) rows.push_back(Name(item.Get()) + "/" + item->icon->sprite);
        return rows;
    };
    const std::vector<std::string> first = prepare();
    EXPECT_EQ(prepare(), first);
}

TEST_F(FakeLeaderboardTest, ShowAndHideScaleTheBoard) {
    Build(TestData(3));
    board->Hide();
    // 18 frames outlast the 0.25 seconds set for disappearing. The 15 frames after Show are only
    // half of the 0.5 seconds set for appearing, so the scale is caught on its way.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(board->transform()->localScale().x, 0.f);
    board->Show();
    Seconds(0.25f);
    const float growing = board->transform()->localScale().x;
    EXPECT_GT(growing, 0.f);
    EXPECT_LT(growing, 1.f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(board->transform()->localScale().x, 1.f) << "back to the scale it was made with";
}

TEST_F(FakeLeaderboardTest, DestroyingTheBoardMidAnimationCallsNothing) {
    Build(TestData(3));
    Store(50);
    bool called = false;
    board->Play([&] { called = true; });
    Seconds(0.3f);
    // About 0.7 seconds of animation are left, so the frames below would reach the callback if the
    // animation outlived its board. The board pointer must not be used from here on.
    Engine::Destroy(board->gameObject());
    Seconds(1.f);
    EXPECT_FALSE(called);
}

}  // namespace
