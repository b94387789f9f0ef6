#pragma once

#include "engine/scene/Component.h"

namespace Vorplex {

class GameStateMachine;
class ServicesLocator;

// Starts the game with the first scene: registry, services and states, then the first state.
class Bootstraper : public Engine::Component {
    ENGINE_COMPONENT(Bootstraper)

    GameStateMachine* gameStateMachine = nullptr;
    ServicesLocator* servicesLocator = nullptr;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void StartTheGame();
};

}  // namespace Vorplex
