#pragma once

#include <cstdint>

namespace Vorplex {

// Two whole numbers, such as the bounds of a random draw.
struct IntPair {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace Vorplex
