#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// Pulls its body straight down with an acceleration of its own every physics step, whatever the body's
// mass and the world's gravity.
class FakeGravity : public Engine::Component {
    ENGINE_COMPONENT(FakeGravity)

    FakeGravity() { UseCallbacks(Engine::kFixedUpdate); }
    FakeGravity(const FakeGravity& other) : Engine::Component(other), force(other.force) {}

    float force = 32.f;

protected:
    void Awake() override { body = Engine::Weak<Engine::Rigidbody>(GetComponent<Engine::Rigidbody>()); }
    void FixedUpdate() override;

private:
    Engine::Weak<Engine::Rigidbody> body;
};

}  // namespace Vorplex
