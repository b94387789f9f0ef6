#pragma once

#include <memory>

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Content {

// A course template from its file's pieces: the road from under the board down to the finish gate and its
// run-out, the hillside band behind it, and the scenery. Every solid surface is tagged "Ground" and carries
// a road tile; the finish gate's trigger is tagged "Finish". Nothing (and an error in the log) for a course
// that fails CheckCourse.
std::unique_ptr<Engine::GameObject> BuildCourse(const LevelData& level);

// The sun and the sky of the main scene.
std::unique_ptr<Engine::GameObject> BuildSun(const ContentData& data);
void ApplyRenderSettings(const ContentData& data);

}  // namespace Content
