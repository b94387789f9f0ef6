#include "Models/Level.h"

#include "engine/scene/CloneMap.h"

namespace Vorplex {

void Level::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(roadGenerator);
    // Transforms are not objects of their own: map through their game objects.
    if (spawnPoint) spawnPoint = &map.Map(spawnPoint->gameObject())->transform();
}

}  // namespace Vorplex
