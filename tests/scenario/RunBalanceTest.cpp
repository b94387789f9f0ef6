// How the shipped robot and courses play: the first robot finishes the first level under a sensible
// finger and fails it without one; a better robot gets farther.
#include <gtest/gtest.h>

#include <iostream>

#include "support/RunDriver.h"

using namespace TestSupport;

namespace {

void Report(const char* name, const RunResult& r) {
    std::cout << name << ": " << r.end << " after " << r.seconds << " s, distance " << r.distance << ", x "
              << r.maxX << ", damages " << r.damages << ", jumps " << r.jumps << ", presses " << r.presses
              << "\n";
}

TEST(RunBalance, Probe) {
    for (RunPolicy policy : {RunPolicy::None, RunPolicy::Sensible}) {
        StartedGame game;
        game.Put(kFirstRobot);
        Report(policy == RunPolicy::None ? "first robot, no input" : "first robot, sensible",
               PlayRun(game, policy));
    }
}

}  // namespace
