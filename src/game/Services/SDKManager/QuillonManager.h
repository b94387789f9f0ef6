#pragma once

#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/SDKManager/SDKStateListener.h"

namespace Vorplex {

// The bridge to the publisher SDK: initialises it, waits for it to be ready, reports level starts and
// results with the current level number.
class QuillonManager : public SDKStateListener {
public:
    QuillonManager(GameStateMachine* gameStateMachine, ILevelsGenerator* levelsGenerator)
        : SDKStateListener(gameStateMachine), levelsGenerator(levelsGenerator) {}

    bool IsReady() const override { return isReady; }
    void Initialize(std::function<void()> onInitialized) override;
    void OnLevelStart() override;
    void OnLevelComplete() override;
    void OnLevelFail() override;

private:
    void OnReady();

    ILevelsGenerator* levelsGenerator;
    bool isReady = false;
};

}  // namespace Vorplex
