/*
 * Checks what gets reported as levels start, finish and fail. A change of state on the machine
 * leads to a report, which is read back from an events file in a temporary folder or from the
 * captured log. The first test uses the manager that the started game sets up for itself; the
 * second builds a TestSDKManager on the same machine and levels generator, and has to wait for it
 * to become ready before it enters any state.
 */
#include <gtest/gtest.h>

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/SDKManager/TestSDKManager.h"
#include "support/TestSupport.h"

using namespace Vorplex;
using namespace TestSupport;

namespace {

TEST(SDKBridge, ReportsLevelStartsAndResultsWithTheLevelNumberAndNothingElse) {
    TempDir dir;
    auto game = StartGame(dir.Path());
    game->Frames(120);
    // Start-up (loading, initialization, the grid phase announced twice) reports nothing.
    EXPECT_FALSE(std::filesystem::exists(dir / "publisher-events.jsonl"));

    auto* machine = ServicesLocator::Instance()->GetService<GameStateMachine>();
    machine->Enter<RobotFallingState>();
    // Leaving the completed state moves the level number on.
    machine->Enter<LevelCompletedState>();
    // Going to the grid adds no line of its own, but it leaves the completed state, so the next
    // run is reported as level 2.
    machine->Enter<RobotAssemblingState>();
    machine->Enter<RobotFallingState>();
    machine->Enter<LevelFailedState>();
    // The next course is built in the background: let it land before the game goes.
    game->Frames(5);
    // All four lines carry frame 120 because the states were entered one after another with no
    // frame between.
    EXPECT_EQ(ReadFile(dir / "publisher-events.jsonl"),
              "{\"event\":\"level_started\",\"level\":1,\"frame\":120}\n"
              "{\"event\":\"level_completed\",\"level\":1,\"frame\":120}\n"
              "{\"event\":\"level_started\",\"level\":2,\"frame\":120}\n"
              "{\"event\":\"level_failed\",\"level\":2,\"frame\":120}\n");
}

TEST(SDKBridge, TheLoggingStandInIsReadyAfterOneSecondOfRealTime) {
    TempDir dir;
    auto game = StartGame(dir.Path());
    game->Frames(120);
    LogCapture log;
    auto* machine = ServicesLocator::Instance()->GetService<GameStateMachine>();
    TestSDKManager sdk(machine, ServicesLocator::Instance()->GetService<ILevelsGenerator>());
    bool initialized = false;
    sdk.Initialize([&] {
        EXPECT_TRUE(sdk.IsReady());  // ready before the callback runs
        initialized = true;
    });
    // With game time stopped, only a wait on real time can finish.
    Engine::Time::SetTimeScale(0.f);
    // 59 frames fall just short of a second at 60 a second; the two after them pass it.
    game->Frames(59);
    EXPECT_FALSE(sdk.IsReady());
    game->Frames(2);
    EXPECT_TRUE(initialized);
    EXPECT_EQ(log.Count("TestSDKManager is ready."), 1);
    machine->Enter<RobotFallingState>();
    machine->Enter<LevelFailedState>();
    EXPECT_EQ(log.Count("TestSDKManager.OnLevelStart();"), 1);
    EXPECT_EQ(log.Count("TestSDKManager.OnLevelFail();"), 1);
}

}  // namespace
