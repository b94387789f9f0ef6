/*
 * Checks the currency amounts, their change events and the controller that moves them between play
 * and the player's record. The controller works on an in-memory record, so a test writes the
 * inputs there, calls the controller and reads the amounts or the record back. Amounts reach the
 * controller through Load and return to the record through Save. Level rewards have two steps: one
 * call generates the reward, a later one pays it into the gold.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Data/Currency.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/core/Random.h"

using namespace Vorplex;

namespace {

// Keeps the record in memory and hands it out by reference, so tests can edit it between calls.
// Load and Save do nothing.
struct Progress : IPlayerProgressManager {
    PlayerProgress record;
    PlayerProgress& GetPlayerProgress() override { return record; }
    void SetPlayerProgress(const PlayerProgress& p) override { record = p; }
    void Clear() override { record = PlayerProgress(1); }
    void Load() override {}
    void Save() override {}
};

TEST(Currency, ChangesReportTheNewAmountExceptReset) {
    Currency c;
    std::vector<std::uint64_t> seen;
    c.OnChanged.Subscribe([&](std::uint64_t v) { seen.push_back(v); });
    c.Set(5);
    c.Reduce(7);  // never below zero, no error
    c.Add(3);
    c.Reset();
    // Four calls but three events: 5, then 5 - 7 held at 0, then 3. Reset empties the amount
    // silently.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{5, 0, 3}));
    EXPECT_TRUE(c.IsEmpty());
}

class CurrencyControllerTest : public ::testing::Test {
protected:
    void SetUp() override { controller.Construct(&progress); }
    // Declared before the controller, which is given its address, so it is destroyed after it.
    Progress progress;
    CurrencyController controller;
};

TEST_F(CurrencyControllerTest, LoadRaisesBothEventsEvenForUnchangedAmounts) {
    int goldEvents = 0, gemEvents = 0;
    controller.Gold().OnChanged.Subscribe([&](std::uint64_t) { ++goldEvents; });
    controller.Gems().OnChanged.Subscribe([&](std::uint64_t) { ++gemEvents; });
    controller.Load();  // 0 and 0, as they already are
    EXPECT_EQ(goldEvents, 1);
    EXPECT_EQ(gemEvents, 1);
}

TEST_F(CurrencyControllerTest, SaveCopiesTheAmountsIntoTheRecord) {
    progress.record.GoldAmount = 10;
    progress.record.GemsAmount = 2;
    controller.Load();
    controller.Gold().Add(90);
    controller.Gems().Reduce(5);
    controller.Save();
    EXPECT_EQ(progress.record.GoldAmount, 100u);
    EXPECT_EQ(progress.record.GemsAmount, 0u);
}

TEST_F(CurrencyControllerTest, RewardIsTheMultipliedBasePlusTheDistanceShare) {
    struct Case {
        float distance;
        std::uint64_t multiplier;
        std::uint64_t expected;  // with the base fixed at 40
    };
    // The reward is base times multiplier plus the whole part of 50 times the distance. For 0.5
    // and 3 that is 120 + 25 = 145, and 0.999 gives 49.95, cut to 49, so 89. The multiplier leaves
    // the distance share alone.
    const Case cases[] = {
        {0.f, 1, 40},
        {1.f, 1, 90},
        {0.999f, 1, 89},
        {0.5f, 3, 145},
        {0.f, 0, 0},
        // Stray shares (an edited save) stay inside 0..50.
        {-2.f, 1, 40},
        {7.f, 1, 90},
        {std::numeric_limits<float>::quiet_NaN(), 1, 40},
    };
    // The upper end is exclusive, so this range can only draw 40.
    controller.levelReward = {40, 41};
    for (const auto& c : cases) {
        progress.record.DistanceTraveledNormalized = c.distance;
        controller.GenerateLevelReward(c.multiplier);
        EXPECT_EQ(controller.LevelReward(), c.expected) << "distance " << c.distance << " x" << c.multiplier;
    }
}

TEST_F(CurrencyControllerTest, DefaultRangeGivesThirtyToFortyNine) {
    // The fixed seed makes the 2000 draws repeatable, enough for both ends of the 20 possible
    // values to turn up.
    Engine::Random::Seed(7);
    std::uint64_t low = 1000, high = 0;
    for (int i = 0; i < 2000; ++i) {
        progress.record.DistanceTraveledNormalized = 0.f;
        controller.GenerateLevelReward(1);
        low = std::min(low, controller.LevelReward());
        high = std::max(high, controller.LevelReward());
    }
    EXPECT_EQ(low, 30u);
    EXPECT_EQ(high, 49u);
}

TEST_F(CurrencyControllerTest, PayingOutAddsTheMultipleAndCollectedGold) {
    controller.levelReward = {60, 61};
    controller.GenerateLevelReward(1);
    int rewards = 0;
    auto token = CurrencyController::OnReward().Subscribe([&] { ++rewards; });
    controller.AddLevelReward(3);
    EXPECT_EQ(controller.Gold().Amount, 180u);
    EXPECT_EQ(rewards, 1);
    // The event is static and outlives this test, while the handler refers to a local variable, so
    // it has to be removed here.
    CurrencyController::OnReward().Unsubscribe(token);

    controller.AddCollectedGoldOnLevel(5);
    controller.AddCollectedGoldOnLevel(7);
    controller.ApplyCollectedOnLevelGold();
    controller.ApplyCollectedOnLevelGold();  // already applied: adds nothing more
    EXPECT_EQ(controller.Gold().Amount, 192u);
}

}  // namespace
