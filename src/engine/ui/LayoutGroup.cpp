/*
 * Gathers the active children that have a RectTransform, then works out sizes and positions along
 * a main and a cross axis, so one routine serves rows and columns. The first pass over the
 * children adds up the length used, the second places them with a running cursor. Results go into
 * the children's anchor, size and position fields, not their cached layout, so the children have
 * to be laid out afterwards.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::Arrange(RectTransform& self) {
    // Reused between passes so an unchanged layout allocates nothing; groups arrange one at a time.
    static std::vector<RectTransform*> children;
    children.clear();
    GameObject& object = *gameObject();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
    }
    // Also keeps the division by the child count below from being by zero.
    if (children.empty()) return;

    const Rect& box = self.layoutRect();
    const int align = static_cast<int>(childAlignment);
    // Alignment as fractions: from the left, and from the top.
    const float alignX = static_cast<float>(align % 3) * 0.5f;
    // MiddleRight is 5: 5 % 3 = 2 gives 1.0 across and 5 / 3 = 1 gives 0.5 down, so the enum's
    // order matters.
    const float alignY = static_cast<float>(align / 3) * 0.5f;
    const float innerW = box.width - padding.left - padding.right;
    const float innerH = box.height - padding.top - padding.bottom;

    const float mainLength = vertical_ ? innerH : innerW;
    const float crossLength = vertical_ ? innerW : innerH;
    const float mainAlign = vertical_ ? alignY : alignX;
    const float crossAlign = vertical_ ? alignX : alignY;
    const bool controlMain = vertical_ ? controlChildHeight : controlChildWidth;
    const bool controlCross = vertical_ ? controlChildWidth : controlChildHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    const float n = static_cast<float>(children.size());
    // Three children in 320 units with spacing 10 get (320 - 20) / 3 = 100 each.
    const float share = (mainLength - spacing * (n - 1.f)) / n;
    float used = spacing * (n - 1.f);
    for (RectTransform* c : children) {
        const Vector2 s = c->rect().size();
        used += controlMain && expandMain ? share : (vertical_ ? s.y : s.x);
    }
    float cursor = expandMain ? 0.f : (mainLength - used) * mainAlign;

    for (RectTransform* c : children) {
        // Read before the anchors change below, because a stretched child's size depends on them.
        const Vector2 s = c->rect().size();
        float mainSize = vertical_ ? s.y : s.x;
        float crossSize = vertical_ ? s.x : s.y;
        if (controlMain && expandMain) mainSize = share;
        if (controlCross && expandCross) crossSize = crossLength;
        float mainAt = cursor;
        if (expandMain) mainAt += (share - mainSize) * mainAlign;
        const float crossAt = (crossLength - crossSize) * crossAlign;
        cursor += (expandMain ? share : mainSize) + spacing;

        const float w = vertical_ ? crossSize : mainSize;
        const float h = vertical_ ? mainSize : crossSize;
        const float left = padding.left + (vertical_ ? crossAt : mainAt);
        const float down = padding.top + (vertical_ ? mainAt : crossAt);
        c->anchorMin = c->anchorMax = {0.f, 1.f};
        c->sizeDelta = {w, h};
        // Local y points up, so distances down are negated: 10 down, 40 high and pivot 0.5 give
        // -10 - 20 = -30.
        c->anchoredPosition = {left + c->pivot.x * w, -down - (1.f - c->pivot.y) * h};
    }
}

}  // namespace Engine
