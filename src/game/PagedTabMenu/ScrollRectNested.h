#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/ScrollRect.h"

namespace Vorplex {

class PagedTabMenu;

// A scroll view inside a page: a drag across the directions it scrolls in goes to the paged tab menu
// instead, so the player can still swipe between pages over it.
class ScrollRectNested : public Engine::ScrollRect {
    ENGINE_COMPONENT(ScrollRectNested)

    ScrollRectNested() = default;

    Engine::Weak<PagedTabMenu> pagedTabMenu;
    // Whether the current drag goes to the menu.
    bool routeToParent = false;

    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex
