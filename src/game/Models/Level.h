#pragma once

#include "Models/RoadGenerator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// The root component of every course: where the robot starts and the road it runs down to the finish.
class Level : public Engine::Component {
    ENGINE_COMPONENT(Level)

    RoadGenerator* roadGenerator = nullptr;
    Engine::Transform* spawnPoint = nullptr;

    Engine::Transform* SpawnPoint() const { return spawnPoint; }
    Engine::Transform* Finish() const { return roadGenerator ? roadGenerator->Finish : nullptr; }

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
