/*
 * Shares drags between a scroll view and the paged menu it can be linked to. The choice is made
 * once, when the drag begins, and routeToParent holds it until the drag ends, so a change of
 * direction midway does not switch the receiver.
 */
#include "PagedTabMenu/ScrollRectNested.h"

#include <cmath>

#include "PagedTabMenu/PagedTabMenu.h"
#include "engine/scene/CloneMap.h"

namespace Vorplex {

void ScrollRectNested::OnBeginDrag(const Engine::PointerEventData& e) {
    const float ax = std::fabs(e.delta.x);
    const float ay = std::fabs(e.delta.y);
    // Only a drag mainly along an axis this view cannot scroll goes to the menu. In a
    // vertical-only list a delta of (8, 3) is passed on, while (3, 8) or an even (5, 5) stays
    // here.
    routeToParent = pagedTabMenu && ((!horizontal && ax > ay) || (!vertical && ay > ax));
    if (routeToParent)
        pagedTabMenu->OnBeginDrag(e);
    else
        ScrollRect::OnBeginDrag(e);
}

// If the menu goes away mid-drag, the remaining events fall back to this view's own scrolling.
void ScrollRectNested::OnDrag(const Engine::PointerEventData& e) {
    if (routeToParent && pagedTabMenu)
        pagedTabMenu->OnDrag(e);
    else
        ScrollRect::OnDrag(e);
}

void ScrollRectNested::OnEndDrag(const Engine::PointerEventData& e) {
    if (routeToParent && pagedTabMenu) {
        routeToParent = false;
        pagedTabMenu->OnEndDrag(e);
    } else {
        routeToParent = false;
        ScrollRect::OnEndDrag(e);
    }
}

void ScrollRectNested::RemapReferences(const Engine::CloneMap& map) {
    ScrollRect::RemapReferences(map);
    map.Remap(pagedTabMenu);
}

}  // namespace Vorplex
