#pragma once

#include "Infrastructure/IState.h"

namespace Vorplex {

class GameStateMachine;
class ServicesLocator;

// The first state: its construction registers every service; entering it opens the initial scene.
class BootstrapState : public IState {
public:
    BootstrapState(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator);
    void Enter() override;
    void Exit() override {}

private:
    void RegisterServices();
    void OnInitialSceneLoaded();

    GameStateMachine* gameStateMachine;
    ServicesLocator* servicesLocator;
};

}  // namespace Vorplex
