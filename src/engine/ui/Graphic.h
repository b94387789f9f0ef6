#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

// Something visible on a canvas, covering its object's rectangle. Images and texts derive from it; on
// its own it is an invisible-when-clear area that can catch the pointer.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic)

    Color color;
    // Whether the event system's hit test can find it.
    bool raycastTarget = true;

    // The colour's alpha times the canvas groups above.
    float EffectiveAlpha() const;
    RectTransform* rectTransform() const;
};

}  // namespace Engine
