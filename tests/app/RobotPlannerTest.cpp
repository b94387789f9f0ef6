// The autoplayer's robot plans: the dearest valid robot the pieces held allow, on the shipped board and
// catalogue, and plans that respect the board (locked cells, the edges) and keep what is in place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Autoplay/RobotPlanner.h"
#include "support/TestSupport.h"

using App::PartPlacement;
using App::PartStock;
using App::RobotPlanner;

namespace {

RobotPlanner ShippedPlanner() {
    Content::ContentData data = TestSupport::ShippedContent();
    return RobotPlanner(data.grid, data.catalogue);
}

// Pieces held by id, with the catalogue's prices.
std::map<int, PartStock> Stock(const std::map<int, int>& owned) {
    Content::ContentData data = TestSupport::ShippedContent();
    std::map<int, PartStock> stock;
    for (const auto& part : data.catalogue.parts) stock[part.id] = {0, part.price};
    for (const auto& [id, n] : owned) stock[id].owned = n;
    return stock;
}

int Count(const std::vector<PartPlacement>& plan, int id) {
    int n = 0;
    for (const PartPlacement& p : plan) n += p.id == id;
    return n;
}

const std::vector<bool> kOpen(36, false);

}  // namespace

TEST(RobotPlanner, TheFreeFirstPartsMakeTheFirstRobot) {
    const RobotPlanner planner = ShippedPlanner();
    const auto plan = planner.Plan(Stock({{0, 1}, {1, 1}, {3, 2}}), kOpen, {});
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(planner.IsValid(plan));
    EXPECT_EQ(Count(plan, 0), 1);
    EXPECT_EQ(Count(plan, 1), 1);
    EXPECT_EQ(Count(plan, 3), 2) << "both springs go under the crate";
}

TEST(RobotPlanner, NoRobotWithoutAHeadOrALeg) {
    const RobotPlanner planner = ShippedPlanner();
    EXPECT_TRUE(planner.Plan(Stock({{0, 1}, {3, 2}}), kOpen, {}).empty());
    EXPECT_TRUE(planner.Plan(Stock({{0, 1}, {1, 1}}), kOpen, {}).empty());
    EXPECT_TRUE(planner.Plan(Stock({{1, 1}, {3, 2}}), kOpen, {}).empty());
}

TEST(RobotPlanner, TakesTheDearestPiecesThatFit) {
    const RobotPlanner planner = ShippedPlanner();
    // Everything twice: the tank (three wide) with three legs, the dearest head, four arms at most.
    std::map<int, int> all;
    for (int id = 0; id < 12; ++id) all[id] = 4;
    const auto stock = Stock(all);
    const auto plan = planner.Plan(stock, kOpen, {});
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(planner.IsValid(plan));
    EXPECT_EQ(Count(plan, 5), 1) << "the tank";
    int legs = 0, arms = 0, heads = 0;
    for (const PartPlacement& p : plan) {
        legs += p.id == 3 || p.id == 10 || p.id == 11;
        arms += p.id == 2 || p.id == 8 || p.id == 9;
        heads += p.id == 1 || p.id == 6 || p.id == 7;
    }
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(legs, 3);
    EXPECT_GE(arms, 2);
    // Nothing cheaper is worth more.
    const auto firstOnly = planner.Plan(Stock({{0, 1}, {1, 1}, {3, 2}}), kOpen, {});
    EXPECT_GT(RobotPlanner::Worth(plan, stock), RobotPlanner::Worth(firstOnly, stock));
}

TEST(RobotPlanner, LockedCellsTakeNothing) {
    const RobotPlanner planner = ShippedPlanner();
    // Only the middle columns open: the first robot still fits there.
    std::vector<bool> locked(36, true);
    for (int row = 0; row < 6; ++row)
        for (int col = 2; col <= 3; ++col) locked[std::size_t(row * 6 + col)] = false;
    const auto plan = planner.Plan(Stock({{0, 1}, {1, 1}, {3, 2}, {2, 2}}), locked, {});
    ASSERT_FALSE(plan.empty());
    for (const PartPlacement& p : plan)
        for (int c : planner.Footprint(p.id, p.cell)) EXPECT_FALSE(locked[std::size_t(c)]) << "cell " << c;
    EXPECT_EQ(Count(plan, 2), 0) << "no room beside the body for an arm";
}

TEST(RobotPlanner, AnEqualPlanKeepsWhatIsInPlace) {
    const RobotPlanner planner = ShippedPlanner();
    // The first level's robot as a player builds it: body 21, head 33, legs 8 and 9.
    const std::vector<PartPlacement> current = {{0, 21}, {1, 33}, {3, 8}, {3, 9}};
    ASSERT_TRUE(planner.IsValid(current));
    auto plan = planner.Plan(Stock({{0, 1}, {1, 1}, {3, 2}}), kOpen, current);
    std::sort(plan.begin(), plan.end(), [](auto a, auto b) { return a.cell < b.cell; });
    auto expected = current;
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.cell < b.cell; });
    EXPECT_EQ(plan, expected);
}

TEST(RobotPlanner, FootprintsFollowTheBoard) {
    const RobotPlanner planner = ShippedPlanner();
    EXPECT_EQ(planner.Footprint(0, 21), (std::vector<int>{21, 20, 27, 26}))
        << "the crate, origin bottom right";
    EXPECT_TRUE(planner.Footprint(0, 18).empty()) << "a crate at the left edge leaves the board";
    EXPECT_TRUE(planner.Footprint(3, 33).empty()) << "a spring on the top row leaves the board";
    EXPECT_FALSE(planner.IsValid({{0, 21}, {1, 33}, {3, 8}, {3, 14}})) << "two parts on one cell";
    EXPECT_FALSE(planner.IsValid({{0, 21}, {1, 34}, {3, 8}})) << "a head beside the body connects to nothing";
}

TEST(RobotPlanner, MoreLegsBeatADearerNarrowerBody) {
    const RobotPlanner planner = ShippedPlanner();
    // The cube is dearer than the crate but takes one leg, the crate two.
    const auto stock = Stock({{0, 1}, {4, 1}, {1, 1}, {3, 2}});
    const auto plan = planner.Plan(stock, kOpen, {});
    EXPECT_EQ(Count(plan, 0), 1);
    EXPECT_EQ(Count(plan, 3), 2);
    const auto cube = planner.Plan(Stock({{4, 1}, {1, 1}, {3, 2}}), kOpen, {});
    EXPECT_EQ(Count(cube, 3), 1);
    EXPECT_GT(planner.Rank(plan, stock), planner.Rank(cube, stock));
}
