/*
 * Adds a downward acceleration of force each physics step, if a body was found.
 */
#include "Components/FakeGravity.h"

namespace Vorplex {

void FakeGravity::FixedUpdate() {
    if (Engine::Rigidbody* b = body.Get())
        b->AddForce(Engine::Vector3{0.f, -1.f, 0.f} * force, Engine::ForceMode::Acceleration);
}

}  // namespace Vorplex
