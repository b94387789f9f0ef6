#pragma once

#include "engine/scene/GameObject.h"

namespace Vorplex {
class MainMenu;
}

namespace Content {

// The main menu under the user interface's content: the green START pill just above the shop panel, the
// round settings button at the top right and the info popup over the middle of the board (hidden until
// the assembling state has a reason to show).
Vorplex::MainMenu* BuildMainMenu(Engine::GameObject* content);

}  // namespace Content
