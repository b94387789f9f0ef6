/*
 * Checks the order in which two level queues hand out their prefabs, with plain strings as the
 * prefabs. A shared helper fills a queue with "L0", "L1" and so on, and each test then calls
 * Initialize and compares the names or indices that selection gives. The list has to be filled
 * before Initialize, which clamps the start index to it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Services/LevelsGenerator/LevelsQueueRandom.h"
#include "Services/LevelsGenerator/LevelsQueueSequnetial.h"
#include "engine/core/Random.h"

using namespace Vorplex;

namespace {

template <typename Queue>
Queue Make(int count) {
    Queue q;
    for (int i = 0; i < count; ++i) q.levelPrefabs.push_back("L" + std::to_string(i));
    return q;
}

TEST(LevelsQueue, StartingLevelsPlayInOrderFromTheStoredOneAndWrapRound) {
    auto q = Make<LevelsQueueSequnetial<std::string>>(3);
    q.Initialize(1);
    EXPECT_EQ(q.CurrentLevel(), "L1");
    std::vector<std::string> next;
    for (int i = 0; i < 4; ++i) next.push_back(q.SelectNextLevelPrefab());
    EXPECT_EQ(next, (std::vector<std::string>{"L2", "L0", "L1", "L2"}));
    q.Initialize(99);  // clamped into the list
    EXPECT_EQ(q.CurrentLevelIndex(), 2);
}

TEST(LevelsQueue, RandomCyclesCoverEveryLevelAndNeverRepeatAcrossTheSeam) {
    // A fixed seed makes the random order the same on each run.
    Engine::Random::Seed(3);
    auto q = Make<LevelsQueueRandom<std::string>>(4);
    q.Initialize(2);
    EXPECT_EQ(q.CurrentLevelIndex(), 2);
    int previous = q.CurrentLevelIndex();
    std::multiset<int> seen;
    for (int i = 0; i < 400; ++i) {
        q.SelectNextLevelPrefab();
        int current = q.CurrentLevelIndex();
        EXPECT_NE(current, previous) << "step " << i;
        seen.insert(current);
        previous = current;
    }
    // 400 draws over 4 levels average 100 each, so a count above 60 shows that no level is
    // starved.
    for (int level = 0; level < 4; ++level) EXPECT_GT(seen.count(level), 60u) << level;
}

TEST(LevelsQueue, SelectingByIndexMovesItToTheFront) {
    auto q = Make<LevelsQueueSequnetial<std::string>>(4);
    q.Initialize();
    EXPECT_EQ(q.SelectLevelPrefabBy(2), "L2");
    // The others keep their order: 0, 1, 2, 3 becomes 2, 0, 1, 3, so the next level is 0 and not
    // 3.
    EXPECT_EQ(q.levelsIndices, (std::list<int>{2, 0, 1, 3}));
    EXPECT_EQ(q.SelectNextLevelPrefab(), "L0");
}

TEST(LevelsQueue, ASingleRandomLevelRepeats) {
    auto q = Make<LevelsQueueRandom<std::string>>(1);
    q.Initialize(0);
    EXPECT_EQ(q.SelectNextLevelPrefab(), "L0");
    EXPECT_EQ(q.SelectNextLevelPrefab(), "L0");
}

}  // namespace
