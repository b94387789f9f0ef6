#pragma once

#include <memory>
#include <string>

#include "AssemblyData.h"
#include "engine/render/Mesh.h"

namespace Content {

// A part's model as one mesh: its pieces baked in world orientation (board x right, y up, out of the
// board towards the player along -z), around the origin cell's centre.
std::shared_ptr<Engine::Mesh> BuildPartMesh(const PartData& part);

// The sprite name of a part's card picture, and the pictures of every part registered with the renderer.
std::string PartIconSprite(const PartData& part);
void DefinePartIcons(const CatalogueData& catalogue);

}  // namespace Content
