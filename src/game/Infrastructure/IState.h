#pragma once

namespace Vorplex {

// One state of the game state machine.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace Vorplex
