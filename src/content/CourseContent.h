#pragma once

#include <memory>

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Content {

// A course template: the sloped road from the launch point down to the finish arch, with its
// surroundings. The road tiles are tagged "Ground", the finish gate "Finish".
std::unique_ptr<Engine::GameObject> BuildCourse(const LevelData& level);

// The sun and the sky of the main scene.
std::unique_ptr<Engine::GameObject> BuildSun(const ContentData& data);
void ApplyRenderSettings(const ContentData& data);

}  // namespace Content
