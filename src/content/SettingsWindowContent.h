#pragma once

#include "engine/scene/GameObject.h"

namespace Vorplex {
class SettingsWindow;
}

namespace Content {

// The settings window under the user interface's content: a shade over the whole screen, a panel with
// the title, one row each for sound and vibration with an ON / OFF badge, and a red close button on the
// panel's corner.
Vorplex::SettingsWindow* BuildSettingsWindow(Engine::GameObject* content);

}  // namespace Content
