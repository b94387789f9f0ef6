/*
 * Stores the state machine and the services locator as plain pointers it does not delete, and
 * applies the frame rate settings on each Construct call.
 */
#pragma once

#include "Services/GameManager/IGameManager.h"
#include "engine/core/Application.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class GameManager : public Engine::Component, public IGameManager {
    ENGINE_COMPONENT(GameManager)

    void Construct(GameStateMachine* gameStateMachine_, ServicesLocator* servicesLocator_) override {
        gameStateMachine = gameStateMachine_;
        servicesLocator = servicesLocator_;
        SetQuality();
    }

private:
    // Vertical sync off, 60 frames per second.
    static void SetQuality() {
        Engine::Application::SetVSyncCount(0);
        Engine::Application::SetTargetFrameRate(60);
    }

    // Both pointers stay null until Construct has run.
    GameStateMachine* gameStateMachine = nullptr;
    ServicesLocator* servicesLocator = nullptr;
};

}  // namespace Vorplex
