/*
 * Fills the shared layer table with its defaults, in which every layer collides with every layer.
 */
#include "engine/physics/detail/LayerTable.h"

namespace Engine::detail {

void LayerTable::Reset() {
    for (auto& name : names) name.clear();
    names[0] = "Default";
    for (auto& row : collides) row = 0xffffffffu;
    ++version;
}

LayerTable& Layers() {
    static LayerTable table;
    return table;
}

}  // namespace Engine::detail
