#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class FontAtlas;

struct TextStyle {
    float fontSize = 36.f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Breaks lines at spaces (inside a word only when the word alone is too wide).
    bool wrap = true;
    // Drops lines that do not fit the rectangle's height instead of letting them overflow.
    bool truncate = false;
    // Picks the largest size between minSize and maxSize at which the text fits.
    bool autoSize = false;
    float minSize = 10.f;
    float maxSize = 72.f;
    bool richText = true;
    float lineSpacing = 1.f;
    Color color;

    bool operator==(const TextStyle&) const = default;
};

// One glyph to draw: a rectangle in the layout rectangle's units (y up) and its atlas coordinates.
struct GlyphQuad {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
    Color color;
    std::uint32_t codepoint = 0;
    bool bold = false;
};

// Lays a UTF-8 string out in a rectangle. Rich text understands <b>...</b> and <color=#RRGGBB>...</color>
// (or #RRGGBBAA), nested; any other tag stays as text. Laying out the same text, style and rectangle again
// reuses the last result without work or allocation.
class TextLayout {
public:
    explicit TextLayout(FontAtlas& atlas) : atlas_(&atlas) {}

    // Makes room for texts of up to `characters` on up to `lines` lines, so laying them out allocates nothing.
    void Reserve(std::size_t characters, std::size_t lines = 1);
    // True when the layout was computed afresh.
    bool Layout(std::string_view text, const TextStyle& style, const Rect& rect);

    const std::vector<GlyphQuad>& quads() const { return quads_; }
    // Size the text would take unwrapped (width) and laid out in the rectangle (height), at the used size.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float fontSize() const { return usedSize_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    struct Char {
        std::uint32_t codepoint;
        bool bold;
        Color color;
    };
    struct Line {
        std::size_t begin, end;
        float width;
    };
    void Parse(std::string_view text, const TextStyle& style);
    // Pairs are kerned only within a line.
    float Advance(std::size_t i, std::size_t lineBegin, float scale);
    // Breaks chars_ into lines_ for a size; returns the widest line.
    float BreakLines(float size, float maxWidth, bool wrap);
    float LineHeight(float size, float spacing) const;
    void Emit(const TextStyle& style, const Rect& rect, float size);

    FontAtlas* atlas_;
    std::string text_;
    TextStyle style_;
    Rect rect_;
    bool valid_ = false;

    std::vector<Char> chars_;
    std::vector<Color> colorStack_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    float preferredWidth_ = 0.f, preferredHeight_ = 0.f, usedSize_ = 0.f;
};

}  // namespace Engine
