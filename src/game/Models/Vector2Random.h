#pragma once

namespace Vorplex {

// A rectangle in viewport coordinates (0..1 across and up the screen) to pick a random point in.
struct Vector2Random {
    float xMin = 0.f;
    float xMax = 1.f;
    float yMin = 0.f;
    float yMax = 1.f;
};

}  // namespace Vorplex
