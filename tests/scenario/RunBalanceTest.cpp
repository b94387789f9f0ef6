// How the shipped robot and courses play: the first robot finishes the first level under a sensible
// finger and fails it without one; a better robot gets farther.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "support/RunDriver.h"

using namespace TestSupport;

namespace {

void Report(const char* name, const RunResult& r) {
    std::cout << name << ": " << r.end << " after " << r.seconds << " s, distance " << r.distance << ", x "
              << r.maxX << ", damages " << r.damages << ", jumps " << r.jumps << ", presses " << r.presses
              << "\n";
}

TEST(RunBalance, Probe) {
    if (const char* a = std::getenv("HOLD_BELOW")) kHoldBelow = std::atof(a);
    if (const char* a = std::getenv("LIFT_ABOVE")) kLiftAbove = std::atof(a);
    trace = std::getenv("TRACE") != nullptr;
    const std::vector<Placement> upgraded = {{0, 21}, {1, 33}, {2, 19}, {2, 22}, {10, 14}, {10, 15}};
    const char* names[] = {"no input", "sensible", "late"};
    for (int robot = 0; robot < 2; ++robot)
        for (RunPolicy policy : {RunPolicy::None, RunPolicy::Sensible, RunPolicy::Late}) {
            StartedGame game;
            game.Put(robot == 0 ? kFirstRobot : upgraded);
            const std::uint64_t startFrame = Engine::Time::FrameCount();
            const RunResult r = PlayRun(game, policy);
            Report((std::string(robot == 0 ? "first robot, " : "upgraded robot, ") + names[int(policy)]).c_str(), r);
            if (robot == 0 && policy == RunPolicy::Sensible)
                if (const char* path = std::getenv("RECORD")) {
                    std::ofstream out(path);
                    out << "# start " << startFrame << "\n";
                    for (auto [f, down] : r.fingers) out << f << (down ? " down" : " up") << "\n";
                }
        }
}

}  // namespace
