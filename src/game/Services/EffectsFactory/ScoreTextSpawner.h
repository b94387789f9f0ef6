#pragma once

#include "Infrastructure/IService.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class IUIFactory;
class ICameraManager;

// Spawns floating score texts over the world; the bootstrap sets its two services directly.
class ScoreTextSpawner : public Engine::Component, public IService {
    ENGINE_COMPONENT(ScoreTextSpawner)

    IUIFactory* uiFactory = nullptr;
    ICameraManager* cameraManager = nullptr;
};

}  // namespace Vorplex
