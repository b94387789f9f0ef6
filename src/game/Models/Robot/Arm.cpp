#include "Models/Robot/Arm.h"

#include "engine/physics/Collider.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void Arm::OnDestroyed() {
    // Nothing on the grid; the robot gives the run's reaction.
}

void Arm::RemapReferences(const Engine::CloneMap& map) {
    PartFlippable::RemapReferences(map);
    map.Remap(pivot);
    map.Remap(collider);
}

}  // namespace Vorplex
