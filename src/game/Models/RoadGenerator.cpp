#include "Models/RoadGenerator.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void RoadGenerator::RemapReferences(const Engine::CloneMap& map) {
    // Transforms are not objects of their own: map through their game objects.
    if (Finish) Finish = &map.Map(Finish->gameObject())->transform();
}

}  // namespace Vorplex
