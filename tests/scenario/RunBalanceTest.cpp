// How the shipped robot parts and courses play, by a player who watches the robot's lean: the first robot
// finishes the first level under a sensible finger and fails it untouched, a robot with arms and better
// legs gets visibly farther, and every course can be finished with the better robots the shop sells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunDriver.h"

using namespace TestSupport;

namespace {

// Two claws beside the crate, wheels under it.
const std::vector<Placement> kUpgraded = {{0, 21}, {1, 33}, {2, 19}, {2, 22}, {10, 14}, {10, 15}};
// The tank, the antenna, two fans and two stilts.
const std::vector<Placement> kBest = {{5, 21}, {7, 33}, {9, 19}, {9, 23}, {11, 2}, {11, 4}};

RunResult Play(const std::vector<Placement>& robot, RunPolicy policy) {
    StartedGame game;
    game.Put(robot);
    return PlayRun(game, policy);
}

std::string Describe(const RunResult& r) {
    return r.end + " after " + std::to_string(r.seconds) + " s at x " + std::to_string(r.maxX) + ", " +
           std::to_string(r.damages) + " hits, " + std::to_string(r.jumps) + " jumps";
}

TEST(RunBalance, TheFirstRobotFinishesLevelOneUnderASensibleFingerInTenToTwentyFiveSecondsAndFailsUntouched) {
    const RunResult played = Play(kFirstRobot, RunPolicy::Sensible);
    EXPECT_EQ(played.end, "completed") << Describe(played);
    EXPECT_GE(played.seconds, 10.f) << Describe(played);
    EXPECT_LE(played.seconds, 25.f) << Describe(played);
    EXPECT_GT(played.jumps, 5) << "it hopped on its legs";

    const RunResult untouched = Play(kFirstRobot, RunPolicy::None);
    EXPECT_EQ(untouched.end, "failed") << Describe(untouched);
    EXPECT_LE(untouched.seconds, 25.f) << Describe(untouched);
}

TEST(RunBalance, ArmsAndBetterLegsGetVisiblyFartherOnTheSameLevel) {
    const RunResult first = Play(kFirstRobot, RunPolicy::None);
    const RunResult upgraded = Play(kUpgraded, RunPolicy::None);
    EXPECT_GT(upgraded.maxX, first.maxX * 1.5f)
        << "first: " << Describe(first) << "; upgraded: " << Describe(upgraded);
}

// A run is chaotic: a hair's difference at one landing changes the rest. A course counts as one that can
// be finished when the best robot or the upgraded one finishes it; an impossible gap fails both.
TEST(RunBalance, EveryCourseCanBeFinishedUnderASensibleFinger) {
    for (int level = 0; level < 16; ++level) {
        SCOPED_TRACE((level < 8 ? "starting level " : "random level ") + std::to_string(level % 8 + 1));
        std::string tried;
        bool finished = false;
        for (const auto* robot : {&kBest, &kUpgraded}) {
            StartedGame game;
            if (level < 8)
                auto spawning = game.Levels()->SpawnStartingLevel(level);
            else
                game.Levels()->SpawnRandomLevel(level - 8);
            game.session->Frames(5);
            game.Put(*robot);
            const RunResult r = PlayRun(game, RunPolicy::Sensible);
            tried += Describe(r) + "; ";
            if (r.end == "completed") {
                finished = true;
                break;
            }
        }
        EXPECT_TRUE(finished) << tried;
    }
}

}  // namespace
