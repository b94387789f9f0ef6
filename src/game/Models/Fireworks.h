#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Vorplex {

// The celebration burst of a completed level and of a new distance record. One instance is loaded by the
// effects factory; where its bursts go (on screen, above the flag) comes with the effects themselves.
class Fireworks : public Engine::Component {
    ENGINE_COMPONENT(Fireworks)

    Fireworks() = default;

    // Starts the bursts again from the first.
    void StartFireworks();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::ParticleSystem> fireworksPS;
};

}  // namespace Vorplex
