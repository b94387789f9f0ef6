#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

// Opacity and input switches for a part of the user interface and everything under it. Enabled groups
// combine down the tree: alphas multiply, and any group that is not interactable or does not block
// raycasts switches that off below it, up to a group that ignores its parents.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values at an object (its own groups and those above it).
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);

    float EffectiveAlpha() const { return AlphaAt(gameObject()); }
};

}  // namespace Engine
