#pragma once

#include "engine/ui/Image.h"

namespace Vorplex {

// An image drawn only where the enclosing mask is not: the inverse of ordinary masking, used to punch a
// highlight hole into a shade. The stencil test the renderer must apply for it is "not equal".
class InvertedMaskUI : public Engine::Image {
    ENGINE_COMPONENT(InvertedMaskUI)

    // Stencil comparison code for "not equal", in the usual numbering (never 1, less 2, equal 3 ...).
    static constexpr int kStencilNotEqual = 6;
    int StencilComparison() const { return kStencilNotEqual; }
};

}  // namespace Vorplex
