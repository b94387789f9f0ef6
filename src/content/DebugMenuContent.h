#pragma once

#include <memory>

#include "engine/scene/GameObject.h"

namespace Content {

// The developer tools of a game started with them: the debug panel on a canvas of its own, over
// everything else, and the overlay's component. Only that game's main scene has them.
std::unique_ptr<Engine::GameObject> BuildDeveloperTools();

}  // namespace Content
