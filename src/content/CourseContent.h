#pragma once

#include <memory>

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Content {

// A course template: the sloped road from the launch point down to the finish arch, with its
// surroundings. The road tiles are tagged "Ground", the finish gate "Finish".
std::unique_ptr<Engine::GameObject> BuildCourse(const LevelData& level);

// The board the robot is built on, standing at the top of the course and facing the grid camera: a
// backing panel with its cells. A stand-in until the grid itself is built from assets.
std::unique_ptr<Engine::GameObject> BuildBoardPlaceholder();

// The sun and the sky of the main scene.
std::unique_ptr<Engine::GameObject> BuildSun(const ContentData& data);
void ApplyRenderSettings(const ContentData& data);

}  // namespace Content
