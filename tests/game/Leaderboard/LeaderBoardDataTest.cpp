// The leaderboard's data asset: the random rows and the random change per level.
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FakeLeaderboard/LeaderBoardData.h"
#include "engine/core/Random.h"

namespace {

using Vorplex::LeaderBoardData;

// Draws from a leaderboard data object filled in memory and checks that its names, flags and rank
// changes come from the given values and that none of these is left out. Where chance matters the
// random source is seeded, so a run repeats exactly.
TEST(LeaderBoardData, RowsDrawEveryLineOfTheNamesAndEveryFlag) {
    Engine::Random::Seed(3);
    LeaderBoardData data;
    // Every line feed splits; what is between stays as it is, empty lines included.
    data.usernamesText = "Ann\n\n Bo\r\nCy";
    data.countries = {"FlagA", "FlagB", "FlagC"};
    std::map<std::string, int> names, flags;
    for (int i = 0; i < 400; ++i) {
        const Vorplex::PlayerInfo info = data.CreatePlayerInfo();
        ++names[info.Username];
        ++flags[info.Country];
    }
    // The number of keys is checked before the lookups below, since looking up a missing name in
    // the map would add it. Four names share 400 draws, about 100 each, so 60 leaves room for
    // chance.
    EXPECT_EQ(names.size(), 4u);
    for (const char* name : {"Ann", "", " Bo\r", "Cy"}) EXPECT_GT(names[name], 60) << '"' << name << '"';
    EXPECT_EQ(flags.size(), 3u);
    for (const char* flag : {"FlagA", "FlagB", "FlagC"}) EXPECT_GT(flags[flag], 80) << flag;
}

TEST(LeaderBoardData, RowsWithoutFlagsKeepAnEmptyFlag) {
    LeaderBoardData data;
    data.usernamesText = "Solo";
    const Vorplex::PlayerInfo info = data.CreatePlayerInfo();
    EXPECT_EQ(info.Username, "Solo");
    EXPECT_EQ(info.Country, "");
}

struct DecrementCase {
    const char* name;
    std::int32_t x, y;
    std::set<std::int32_t> drawn;
};

void PrintTo(const DecrementCase& c, std::ostream* os) {
    *os << c.name;
}

class RankDecrement : public ::testing::TestWithParam<DecrementCase> {};

TEST_P(RankDecrement, DrawsEveryWholeNumberBetweenTheBoundsBothIncluded) {
    const DecrementCase& c = GetParam();
    Engine::Random::Seed(8);
    LeaderBoardData data;
    data.rankDecrement = {c.x, c.y};
    std::set<std::int32_t> drawn;
    // With at most five possible values, 500 draws leave practically no chance of missing one, and
    // comparing whole sets also catches a value outside the bounds.
    for (int i = 0; i < 500; ++i) drawn.insert(data.RandomRankDecrement());
    EXPECT_EQ(drawn, c.drawn);
}

// The bounds may come in either order: 7, 3 and 3, 7 both give 3 to 7.
INSTANTIATE_TEST_SUITE_P(LeaderBoardData, RankDecrement,
                         ::testing::Values(DecrementCase{"LargerFirst", 7, 3, {3, 4, 5, 6, 7}},
                                           DecrementCase{"SmallerFirst", 3, 7, {3, 4, 5, 6, 7}},
                                           DecrementCase{"OneValue", 5, 5, {5}},
                                           DecrementCase{"ZeroOrOne", 1, 0, {0, 1}}),
                         [](const ::testing::TestParamInfo<DecrementCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
