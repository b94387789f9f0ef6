#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

struct Padding {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Places the active children of its object in a row or a column during the canvas's layout pass. Children
// are anchored to the group's top-left corner; their own current sizes are their preferred sizes.
// Controlled and force-expanded along the row, children share the free length equally; force-expanded
// only, each sits aligned in an equal share. Across the row, a controlled and expanded child fills it.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // After the group's children have been laid out, every pass.
    Event<> OnLayoutDone;

    // Sets the children's anchors, positions and sizes inside `self` (already laid out).
    void Arrange(RectTransform& self);

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace Engine
