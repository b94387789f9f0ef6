#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Opacity and input switches for a part of the user interface and everything under it.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Engine
