#pragma once

#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/SDKManager/SDKStateListener.h"
#include "engine/core/Routine.h"

namespace Vorplex {

// Behaves towards the game like the real bridge, but only writes log lines and calls no SDK.
class TestSDKManager : public SDKStateListener {
public:
    TestSDKManager(GameStateMachine* gameStateMachine, ILevelsGenerator* levelsGenerator)
        : SDKStateListener(gameStateMachine), levelsGenerator(levelsGenerator) {
        SubsribeEvents();
    }
    ~TestSDKManager() override;

    bool IsReady() const override { return isReady; }
    // Ready after one second of real time.
    void Initialize(std::function<void()> onInitialized) override;
    void OnLevelStart() override;
    void OnLevelComplete() override;
    void OnLevelFail() override;

private:
    Engine::Routine ReadyAfterDelay(std::function<void()> onInitialized);
    void OnReady();

    ILevelsGenerator* levelsGenerator;
    bool isReady = false;
    Engine::RoutineHandle readyRoutine;
};

}  // namespace Vorplex
