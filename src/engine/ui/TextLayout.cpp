/*
 * Turns a styled UTF-8 string into positioned glyph quads. Layout first compares its input with
 * the stored copy and returns early when nothing changed. Otherwise Parse fills chars_ with
 * decoded characters carrying their own weight and colour, BreakLines cuts them into index ranges
 * in lines_, and Emit places quads_ from both. Auto sizing reruns BreakLines for each size it
 * tries, so lines_ holds whatever the last call left, and Emit must follow the call made for the
 * final size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/FontAtlas.h"

namespace Engine {
namespace {
// Slack in rectangle units, so float rounding does not wrap or drop a line that fits exactly.
constexpr float kEpsilon = 0.01f;

// Decodes one UTF-8 sequence at `i`; a malformed byte reads as itself (Latin-1) so nothing is lost.
std::uint32_t Decode(std::string_view s, std::size_t& i) {
    // The index moves past the lead byte first, so each early return below consumes exactly one
    // byte and decoding goes on with the next.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) > s.size()) return b;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) return b;
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra);
    return cp;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; the text's own alpha multiplies.
bool ParseColor(std::string_view v, float baseAlpha, Color& out) {
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    // Seven characters fill three channels and leave alpha at 1; nine fill all four. "#FF8000"
    // gives 1, 128/255 and 0.
    for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        const int hi = Hex(v[1 + k * 2]), lo = Hex(v[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3] * baseAlpha};
    return true;
}
}  // namespace

void TextLayout::Parse(std::string_view text, const TextStyle& style) {
    chars_.clear();
    colorStack_.clear();
    int boldDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // A closing tag with nothing open, or a colour that does not parse, counts as
                // unknown, and its '<' is then decoded as an ordinary character.
                bool known = true;
                Color c;
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b" && boldDepth > 0)
                    --boldDepth;
                else if (tag.starts_with("color=") && ParseColor(tag.substr(6), style.color.a, c))
                    colorStack_.push_back(c);
                else if (tag == "/color" && !colorStack_.empty())
                    colorStack_.pop_back();
                else
                    known = false;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const std::uint32_t cp = Decode(text, i);
        // Dropping the carriage return makes "\r\n" a single line break.
        if (cp == '\r') continue;
        chars_.push_back({cp == '\t' ? ' ' : cp, style.bold || boldDepth > 0,
                          colorStack_.empty() ? style.color : colorStack_.back()});
    }
}

// The result includes the kerning against the previous character, which applies only when both
// have the same weight.
float TextLayout::Advance(std::size_t i, std::size_t lineBegin, float scale) {
    const Char& c = chars_[i];
    if (c.codepoint == '\n') return 0.f;
    float a = atlas_->GetGlyph(c.codepoint, c.bold).advance;
    if (i > lineBegin && chars_[i - 1].bold == c.bold)
        a += atlas_->Kerning(chars_[i - 1].codepoint, c.codepoint, c.bold);
    return a * scale;
}

float TextLayout::LineHeight(float size, float spacing) const {
    const FontAtlas::Metrics& m = atlas_->metrics();
    return (m.ascent - m.descent + m.lineGap) * FontAtlas::Scale(size) * spacing;
}

// Greedy breaking: characters add up in x until one passes the limit, then the line ends at its
// last space, or before that character if it has none. With advances of 10, no kerning and a width
// of 50, "aaa bbb" overflows at the second b (60), so the first line is [0, 3) and the next starts
// at index 4 with x = 10.
float TextLayout::BreakLines(float size, float maxWidth, bool wrap) {
    lines_.clear();
    const float scale = FontAtlas::Scale(size);
    // Trailing spaces do not count towards a line's width.
    auto measure = [&](std::size_t begin, std::size_t end) {
        while (end > begin && chars_[end - 1].codepoint == ' ') --end;
        float w = 0.f;
        for (std::size_t k = begin; k < end; ++k) w += Advance(k, begin, scale);
        return w;
    };
    std::size_t begin = 0, lastSpace = std::string::npos;
    float x = 0.f;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const std::uint32_t cp = chars_[i].codepoint;
        if (cp == '\n') {
            // The newline belongs to neither line, as the range ends before it and the next begins
            // after it.
            lines_.push_back({begin, i, 0.f});
            begin = i + 1;
            x = 0.f;
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = Advance(i, begin, scale);
        // A space never starts a new line itself, so spaces may hang past the edge.
        if (cp == ' ') {
            lastSpace = i;
            x += advance;
            continue;
        }
        // Requiring i > begin leaves at least one character on each wrapped line, even when a
        // single glyph is wider than the rectangle.
        if (wrap && i > begin && x + advance > maxWidth + kEpsilon) {
            if (lastSpace != std::string::npos && lastSpace >= begin) {
                lines_.push_back({begin, lastSpace, 0.f});
                begin = lastSpace + 1;
                x = measure(begin, i);
            } else {
                lines_.push_back({begin, i, 0.f});
                begin = i;
                x = 0.f;
            }
            lastSpace = std::string::npos;
        }
        x += advance;
    }
    // Text ending in a newline gets a final empty line here, so "a\n" counts as two; empty text
    // has no lines.
    if (!chars_.empty()) lines_.push_back({begin, chars_.size(), 0.f});
    float widest = 0.f;
    for (Line& line : lines_) {
        line.width = measure(line.begin, line.end);
        widest = std::max(widest, line.width);
    }
    return widest;
}

void TextLayout::Emit(const TextStyle& style, const Rect& rect, float size) {
    quads_.clear();
    const float scale = FontAtlas::Scale(size);
    const float lineHeight = LineHeight(size, style.lineSpacing);
    std::size_t kept = lines_.size();
    // Only whole lines are kept: a height of 50 with lines of 20 keeps two, and a height below one
    // line keeps none.
    if (style.truncate && lineHeight > 0.f)
        kept = std::min(kept, static_cast<std::size_t>((rect.height + kEpsilon) / lineHeight));
    const float total = static_cast<float>(kept) * lineHeight;
    // The anchor value is read as row * 3 + column, so this depends on the enum's order: 4 is the
    // middle row and middle column.
    const int anchor = static_cast<int>(style.alignment);
    const int row = anchor / 3, column = anchor % 3;
    // The top edge of the block of kept lines, with y up. In a rectangle from 0 to 100, a block of
    // 40 starts at 100, 70 or 40.
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.y + (rect.height + total) * 0.5f
                                 : rect.y + total;
    const float ascent = atlas_->metrics().ascent * scale;
    for (std::size_t k = 0; k < kept; ++k) {
        const Line& line = lines_[k];
        const float baseline = top - static_cast<float>(k) * lineHeight - ascent;
        // Columns 0, 1 and 2 shift the line by none, half or all of the spare width: 0, 40 or 80
        // for a line of 120 in 200.
        float pen = rect.x + (rect.width - line.width) * 0.5f * static_cast<float>(column);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Char& c = chars_[i];
            const float advance = Advance(i, line.begin, scale);
            const FontAtlas::Glyph& g = atlas_->GetGlyph(c.codepoint, c.bold);
            // Kerning moves this glyph, so it is drawn after the pair adjustment.
            const float kern = advance - g.advance * scale;
            // Spaces and invisible glyphs get no quad but still move the pen below.
            if (g.visible && c.codepoint != ' ') {
                GlyphQuad q;
                q.x0 = pen + kern + g.left * scale;
                q.y1 = baseline + g.top * scale;
                q.x1 = q.x0 + g.width * scale;
                q.y0 = q.y1 - g.height * scale;
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                q.color = c.color;
                q.codepoint = c.codepoint;
                q.bold = c.bold;
                quads_.push_back(q);
            }
            pen += advance;
        }
    }
}

// The text copy is counted in bytes, so text beyond ASCII needs its UTF-8 length here rather than
// its character count.
void TextLayout::Reserve(std::size_t characters, std::size_t lines) {
    text_.reserve(characters);
    chars_.reserve(characters);
    quads_.reserve(characters);
    lines_.reserve(lines);
}

bool TextLayout::Layout(std::string_view text, const TextStyle& style, const Rect& rect) {
    // The valid flag forces the first call through even if its input equals the default members.
    if (valid_ && style == style_ && rect == rect_ && text == text_) return false;
    text_.assign(text);
    style_ = style;
    rect_ = rect;
    valid_ = true;
    Parse(text, style);

    float size = style.fontSize;
    if (style.autoSize) {
        const float inf = std::numeric_limits<float>::max();
        auto fits = [&](float s) {
            const float widest = BreakLines(s, style.wrap ? rect.width : inf, style.wrap);
            return widest <= rect.width + kEpsilon &&
                   static_cast<float>(lines_.size()) * LineHeight(s, style.lineSpacing) <=
                       rect.height + kEpsilon;
        };
        // Whole sizes, largest that fits; the minimum when none does.
        int lo = static_cast<int>(std::ceil(style.minSize)), hi = static_cast<int>(std::floor(style.maxSize));
        // Binary search that relies on larger sizes not fitting once a smaller one fails. From 10
        // to 72 it tries 41 first, then goes on in 42 to 72 or 10 to 40. A range without a whole
        // number, such as 10.2 to 10.8, skips the loop and keeps the minimum.
        size = style.minSize;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                size = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    usedSize_ = size;
    // The unwrapped pass comes first because it overwrites lines_; the second pass restores the
    // breaks that the height, the line count and Emit read.
    preferredWidth_ = BreakLines(size, std::numeric_limits<float>::max(), false);
    BreakLines(size, rect.width, style.wrap);
    preferredHeight_ = static_cast<float>(lines_.size()) * LineHeight(size, style.lineSpacing);
    Emit(style, rect, size);
    return true;
}

}  // namespace Engine
