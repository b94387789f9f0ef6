#include "engine/platform/Screen.h"

#include <cmath>

#include "engine/input/Input.h"

namespace Engine {
namespace {
float maxAspect = 0.f;
}

void Screen::SetMaxAspect(float widthOverHeight) {
    maxAspect = widthOverHeight > 0.f ? widthOverHeight : 0.f;
}

float Screen::MaxAspect() {
    return maxAspect;
}

Rect Screen::GameRectFor(int windowWidth, int windowHeight, float aspect) {
    const float w = static_cast<float>(windowWidth > 0 ? windowWidth : 0);
    const float h = static_cast<float>(windowHeight > 0 ? windowHeight : 0);
    if (aspect <= 0.f || h <= 0.f || w <= h * aspect) return {0.f, 0.f, w, h};
    // Whole pixels, so the 3D view, the UI and the hit tests share the column's edges exactly.
    const float column = std::round(h * aspect);
    return {std::floor((w - column) * 0.5f), 0.f, column, h};
}

Rect Screen::GameRect() {
    const Input& input = Input::State();
    return GameRectFor(input.ScreenWidth(), input.ScreenHeight(), maxAspect);
}

}  // namespace Engine
