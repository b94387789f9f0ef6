#pragma once

#include <cstdint>
#include <string>

namespace Engine::detail {

// The project-wide layer names and collision matrix behind Physics' layer functions.
struct LayerTable {
    std::string names[32];
    std::uint32_t collides[32];  // bit b of collides[a]: layers a and b collide
    std::uint64_t version = 0;   // bumped on every matrix change so worlds re-filter their pairs

    LayerTable() { Reset(); }
    void Reset();
};

LayerTable& Layers();

inline bool LayersCollide(int a, int b) {
    const LayerTable& t = Layers();
    return (t.collides[a & 31] >> (b & 31)) & 1u;
}

}  // namespace Engine::detail
