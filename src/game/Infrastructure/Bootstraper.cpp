/*
 * Keeps its object across scene loads, then brings up the registry, the state machine and the
 * first state.
 */
#include "Infrastructure/Bootstraper.h"

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/BootstrapState.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/SceneManager.h"

namespace Vorplex {

void Bootstraper::Awake() {
    Engine::SceneManager::Current()->DontDestroyOnLoad(gameObject());
    StartTheGame();
}

void Bootstraper::StartTheGame() {
    // Clears the registry, so it must precede the machine's Initialize, whose first state fills
    // it.
    servicesLocator->Initialize();
    gameStateMachine->Initialize(servicesLocator);
    gameStateMachine->Enter<BootstrapState>();
}

void Bootstraper::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(gameStateMachine);
    map.Remap(servicesLocator);
}

}  // namespace Vorplex
