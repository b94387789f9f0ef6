#pragma once

#include "engine/ui/ScrollRect.h"

namespace Vorplex {

class PagedTabMenu;

// The pages' scroll view. It takes no drags itself: they bubble up to the paged tab menu, which decides
// where the pages snap and hands the drag on to this view. A drag handed to it by something on the pages
// (a card's buy button) goes through the menu too, so it ends snapped on a page like any other.
class PagedTabMenuScrollRect : public Engine::ScrollRect {
    ENGINE_COMPONENT(PagedTabMenuScrollRect)

    PagedTabMenuScrollRect() = default;

    std::uint32_t HandledPointerEvents() const override { return Engine::kPointerDown; }

    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;

private:
    // The menu above this view whose pages it scrolls; none when it stands alone.
    PagedTabMenu* OwnMenu() const;
};

}  // namespace Vorplex
