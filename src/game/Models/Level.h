#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// The root component of every course: where the robot starts and the finish it runs to.
class Level : public Engine::Component {
    ENGINE_COMPONENT(Level)

    Engine::Transform* spawnPoint = nullptr;
    Engine::Transform* finish = nullptr;

    Engine::Transform* SpawnPoint() const { return spawnPoint; }
    Engine::Transform* Finish() const { return finish; }

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
