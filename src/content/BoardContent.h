#pragma once

#include <memory>

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class CanvasGroup;
}

namespace Content {

// The physics layer of the parts standing on (or dragged over) the board; the picker casts against it.
inline constexpr int kGridItemLayer = 8;
inline constexpr const char* kGridItemLayerName = "GridItem";

// The build board of the grid scene: the upright grid of cells with its cells groups and frame, the item
// picker that drags parts over it, and the sell area whose overlay is `sellOverlay` (on the shop canvas).
struct Board {
    std::unique_ptr<Engine::GameObject> grid;
    std::unique_ptr<Engine::GameObject> picker;
    std::unique_ptr<Engine::GameObject> sellArea;
};
Board BuildBoard(const GridData& data, Engine::CanvasGroup* sellOverlay);

}  // namespace Content
