/*
 * Turns state machine changes into the level start, complete and fail calls that derived bridges
 * implement. Reports begin when a derived class calls SubsribeEvents and end with RemoveEvents. A
 * non-zero subscription marks an active one.
 */
#pragma once

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Services/SDKManager/ISDKManager.h"
#include "engine/scene/Object.h"

namespace Vorplex {

// What both SDK bridges share: they learn of level starts and results from the state machine.
class SDKStateListener : public ISDKManager {
public:
    // The subscribed callback captures this, so it must be removed before the object is gone.
    ~SDKStateListener() override { RemoveEvents(); }

protected:
    explicit SDKStateListener(GameStateMachine* gameStateMachine) : gameStateMachine(gameStateMachine) {}

    void SubsribeEvents() {
        // A second call while a token is held does nothing, so one change is not reported twice.
        if (auto* machine = gameStateMachine.Get(); machine && subscription == 0)
            subscription = machine->OnStateChanged.Subscribe(
                [this](IState* state) { GameStateMachine_OnStateChanged(state); });
    }
    void RemoveEvents() {
        if (auto* machine = gameStateMachine.Get(); machine && subscription != 0)
            machine->OnStateChanged.Unsubscribe(subscription);
        // Cleared even when the machine is already gone, leaving no stale token behind.
        subscription = 0;
    }
    void GameStateMachine_OnStateChanged(IState* state) {
        // A null state or one of another type matches no cast and reports nothing.
        if (dynamic_cast<RobotFallingState*>(state))
            OnLevelStart();
        else if (dynamic_cast<LevelCompletedState*>(state))
            OnLevelComplete();
        else if (dynamic_cast<LevelFailedState*>(state))
            OnLevelFail();
    }

    Engine::Weak<GameStateMachine> gameStateMachine;
    Engine::EventToken subscription = 0;
};

}  // namespace Vorplex
