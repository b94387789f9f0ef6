#pragma once

#include "engine/scene/GameObject.h"

namespace Vorplex {
class HUD;
}

namespace Content {

// The run's HUD under the user interface's content, all along the top so the robot in the middle stays
// clear: the round home button at the top left, the level badge with the progress bar towards the
// finish flag at the top centre, the distance under it, and the spin counter at the top right (hidden
// until the robot spins). Only the home button takes presses: a press anywhere else goes to the run.
Vorplex::HUD* BuildHud(Engine::GameObject* content);

}  // namespace Content
