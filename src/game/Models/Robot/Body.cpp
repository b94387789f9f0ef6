#include "Models/Robot/Body.h"

#include "engine/scene/GameObject.h"

namespace Vorplex {

void Body::OnDestroyed() {
    // Out of the physics at once (its collider leaves the robot now), gone at the end of the frame.
    gameObject()->SetActive(false);
    Engine::Destroy(gameObject());
}

}  // namespace Vorplex
