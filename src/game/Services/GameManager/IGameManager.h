/*
 * Lets a game manager receive the state machine and services locator after creation.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class GameStateMachine;
class ServicesLocator;

class IGameManager : public IService {
public:
    virtual void Construct(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator) = 0;
};

}  // namespace Vorplex
