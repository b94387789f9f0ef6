#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace Engine {

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    Vector2 stretch = anchorMax - anchorMin;
    // Only stretched axes depend on the parent, so fixed-size elements never walk up the tree.
    if (stretch.x != 0.f || stretch.y != 0.f) {
        if (const RectTransform* parent = parentRect()) {
            Vector2 parentSize = parent->rect().size();
            size += {parentSize.x * stretch.x, parentSize.y * stretch.y};
        }
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace Engine
