#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

// A picture on a canvas, by sprite name. Data only. Sliced keeps the sprite's borders unstretched;
// Filled shows fillAmount (0..1) of it, growing from fillOrigin (which edge or corner depends on the
// fill, 0 being left or bottom).
class Image : public Graphic {
    ENGINE_COMPONENT(Image)

    enum class Type { Simple, Sliced, Filled };

    std::string sprite;
    Type type = Type::Simple;
    float fillAmount = 1.f;
    int fillOrigin = 0;

    // Clamped to 0..1.
    void SetFillAmount(float amount);
};

}  // namespace Engine
