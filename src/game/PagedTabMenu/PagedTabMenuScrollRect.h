#pragma once

#include "engine/ui/ScrollRect.h"

namespace Vorplex {

// The pages' scroll view. It takes no drags itself: they bubble up to the paged tab menu, which decides
// where the pages snap and hands the drag on to this view.
class PagedTabMenuScrollRect : public Engine::ScrollRect {
    ENGINE_COMPONENT(PagedTabMenuScrollRect)

    PagedTabMenuScrollRect() = default;

    std::uint32_t HandledPointerEvents() const override { return Engine::kPointerDown; }
};

}  // namespace Vorplex
