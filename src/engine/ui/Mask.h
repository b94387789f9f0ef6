#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Clips its children to its object's rectangle, for drawing and hit tests. Inverted, the rectangle is a
// cutout instead: the children show and catch the pointer only outside it, and the pointer passes
// through the cutout to whatever lies behind (the object's own graphic included).
class Mask : public Component {
    ENGINE_COMPONENT(Mask)

    bool inverted = false;
    // Whether the mask's own graphic is drawn; hit tests ignore it either way.
    bool showMaskGraphic = true;
};

}  // namespace Engine
