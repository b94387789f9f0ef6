#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// A label on a canvas. Data only: the text, its size and placement in the rectangle; the colour is the
// graphic's. With richText, <b>-style tags in the text are markup rather than characters.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)

    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool bold = false;
    // Breaks lines to the rectangle's width; a label without a width stays one line either way.
    bool wrap = true;
    // Picks the largest size between minFontSize and maxFontSize at which the text fits its rectangle.
    bool autoSize = false;
    float minFontSize = 10.f;
    float maxFontSize = 72.f;
    float lineSpacing = 1.f;

    // The text without rich-text tags (the text itself when richText is off).
    std::string PlainText() const;
};

}  // namespace Engine
