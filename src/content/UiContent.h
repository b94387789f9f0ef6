#pragma once

#include <memory>

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Content {

// The user interface's template: the canvas root with the game's five windows and the banner place.
// The UI factory copies it once at start-up.
std::unique_ptr<Engine::GameObject> BuildUiTemplate(const ContentData& data);

}  // namespace Content
