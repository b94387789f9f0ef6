/*
 * Lays out texts with TextLayout and checks the resulting quads against the text and the target
 * rectangle. Most tests share a fixture whose layout uses the shared atlas: after a Layout call,
 * Visible turns the quads back into a string and Extent into an ink box. A Layout call with new
 * input replaces the quads, so values needed later are copied out first. The last two tests build
 * their own FontAtlas, to cover fonts that fail to load and the pixel rows that glyphs occupy.
 * Here y grows upward, so the top edge is yMax.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// One character per quad. Spaces produce no quads, so "1 < 2" reads back as "1<2". Codepoints from
// 128 up become '?', which is why the UTF-8 test reads the codepoints directly.
std::string Visible(const TextLayout& layout) {
    std::string s;
    for (const GlyphQuad& q : layout.quads()) s += static_cast<char>(q.codepoint < 128 ? q.codepoint : '?');
    return s;
}

// Starts inverted, so the first quad replaces all four edges through min and max. With no quads it
// stays inverted.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Bounds of the glyphs' ink: quads carry the distance field's margin around each glyph.
Bounds Extent(const TextLayout& layout) {
    Bounds b;
    // Uses the size the layout settled on, not the style's, because auto-sizing can pick another
    // and the margin scales with it.
    const float pad = FontAtlas::kPadding * FontAtlas::Scale(layout.fontSize());
    for (const GlyphQuad& q : layout.quads()) {
        b.x0 = std::min(b.x0, q.x0 + pad);
        b.y0 = std::min(b.y0, q.y0 + pad);
        b.x1 = std::max(b.x1, q.x1 - pad);
        b.y1 = std::max(b.y1, q.y1 - pad);
    }
    return b;
}

// Other fields keep their defaults. The first wrapping test and the bold and colour test count on
// wrap and richText being on by default.
TextStyle Style(float size, TextAnchor anchor = TextAnchor::UpperLeft) {
    TextStyle s;
    s.fontSize = size;
    s.alignment = anchor;
    return s;
}

class TextLayoutTest : public ::testing::Test {
protected:
    FontAtlas& atlas = FontAtlas::Shared();
    TextLayout layout{atlas};
    // A fatal failure in SetUp skips the test body, so missing fonts give this message instead of
    // a string of layout failures.
    void SetUp() override { ASSERT_TRUE(atlas.loaded()) << "DejaVu fonts are part of the build image"; }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const Rect rect{-150.f, -200.f, 300.f, 400.f};
    layout.Layout("Tap to build your robot and tumble it down the hill", Style(40.f), rect);
    EXPECT_GT(layout.lineCount(), 2);
    EXPECT_EQ(Visible(layout), "Taptobuildyourrobotandtumbleitdownthehill") << "spaces at breaks are dropped";
    EXPECT_GE(Extent(layout).x0, rect.x - 1.f);
    EXPECT_LE(Extent(layout).x1, rect.xMax() + 1.f);
    EXPECT_GT(layout.preferredWidth(), rect.width) << "unwrapped it would be wider";
    // The preferred height counts whole line boxes while Extent sees only ink, so the two differ
    // by the blank above the first line and below the last. The tolerance is 24 units at this
    // size.
    EXPECT_NEAR(layout.preferredHeight(), Extent(layout).y1 - Extent(layout).y0, 40.f * 0.6f);

    // A single word wider than the rectangle breaks inside the word rather than overflowing.
    layout.Layout("Supercalifragilistic", Style(80.f), {0.f, 0.f, 200.f, 400.f});
    EXPECT_GT(layout.lineCount(), 1);
    EXPECT_LE(Extent(layout).x1, 202.f);

    // Newlines always break; without wrapping nothing else does.
    TextStyle noWrap = Style(40.f);
    noWrap.wrap = false;
    layout.Layout("one two three four five six\nseven", noWrap, rect);
    EXPECT_EQ(layout.lineCount(), 2);
    // Running past x = 150 shows that the second line comes from the newline and not from
    // wrapping.
    EXPECT_GT(Extent(layout).x1, rect.xMax());
}

// A line broken after a word carries the next word over: every width has to count that word too, or
// some widths let lines spill out of their rectangle.
TEST_F(TextLayoutTest, NoWidthLetsALineSpillOutOfItsRectangle) {
    const std::string text =
        "Build a robot from parts on the grid, then tumble it down the hill as far as it goes";
    // Only spaces go; the comma has a quad and stays. Comparing with this string shows that no
    // width loses or repeats a letter.
    std::string letters = text;
    std::erase(letters, ' ');
    // Steps of 3 give 281 widths, so the breaks fall at many different places in the text.
    for (float width = 60.f; width <= 900.f; width += 3.f) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Rect rect{-width / 2.f, -400.f, width, 800.f};
        layout.Layout(text, Style(40.f), rect);
        EXPECT_GE(Extent(layout).x0, rect.x - 1.f);
        EXPECT_LE(Extent(layout).x1, rect.xMax() + 1.f);
        EXPECT_EQ(Visible(layout), letters);
        if (HasFailure()) break;
    }
}

TEST_F(TextLayoutTest, AlignsInsideTheRectangle) {
    const Rect rect{-200.f, -100.f, 400.f, 200.f};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre/middle, 2 right/bottom
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        layout.Layout("Level 12", Style(48.f, c.anchor), rect);
        const Bounds b = Extent(layout);
        // Gaps are positive inside the rectangle. Comparing opposite gaps tests centring without
        // knowing the text's width: ink 180 wide, centred in 400, would leave 110 on each side.
        const float gapLeft = b.x0 - rect.x, gapRight = rect.xMax() - b.x1;
        const float gapBottom = b.y0 - rect.y, gapTop = rect.yMax() - b.y1;
        if (c.column == 0) {
            EXPECT_LT(gapLeft, 6.f);
        } else if (c.column == 1) {
            EXPECT_NEAR(gapLeft, gapRight, 6.f);
        } else {
            EXPECT_LT(gapRight, 6.f);
        }
        // The line box holds ascent above the capitals and descent below the baseline.
        if (c.row == 0) {
            EXPECT_LT(gapTop, 20.f);
        } else if (c.row == 1) {
            // The blank above the capitals and below the baseline need not match, so the ink may
            // sit off centre even when the line box is centred.
            EXPECT_NEAR(gapTop, gapBottom, 16.f);
        } else {
            EXPECT_LT(gapBottom, 20.f);
        }
        EXPECT_GT(std::min({gapLeft, gapRight, gapTop, gapBottom}), -1.f) << "stays inside";
    }
}

TEST_F(TextLayoutTest, RichTextMarksBoldAndColouredRuns) {
    const Rect rect{0.f, 0.f, 1000.f, 200.f};
    TextStyle style = Style(40.f);
    // Half alpha on the base colour makes it visible below whether a tag's alpha is multiplied by
    // the text's or replaces it.
    style.color = {1.f, 1.f, 1.f, 0.5f};
    layout.Layout("No <b>body</b> found.", style, rect);
    ASSERT_EQ(Visible(layout), "Nobodyfound.");
    // "No" takes quads 0 and 1, "body" takes 2 to 5; the space between them has no quad and shifts
    // nothing.
    for (std::size_t i = 0; i < layout.quads().size(); ++i)
        EXPECT_EQ(layout.quads()[i].bold, i >= 2 && i < 6) << i;

    layout.Layout("<color=#FF8000>A<b>B<color=#00FF0080>C</color>D</b></color>E", style, rect);
    ASSERT_EQ(Visible(layout), "ABCDE");
    const auto& q = layout.quads();
    EXPECT_EQ(q[0].color, (Color{1.f, 128.f / 255.f, 0.f, 0.5f})) << "alpha comes from the text";
    EXPECT_TRUE(q[1].bold);
    // Eight digits carry an alpha of their own, multiplied by the text's: 0x80 is 128, and 128 /
    // 255 * 0.5 is about 0.25. Six digits count as opaque, which leaves A at 0.5.
    EXPECT_EQ(q[2].color, (Color{0.f, 1.f, 0.f, 128.f / 255.f * 0.5f}));
    // Colour and bold nest independently: the inner colour closes while the bold tag is still
    // open, so D is bold in A's colour.
    EXPECT_EQ(q[3].color, q[0].color) << "closing restores the outer colour";
    EXPECT_TRUE(q[3].bold);
    EXPECT_FALSE(q[4].bold);
    EXPECT_EQ(q[4].color, style.color);

    // Bold glyphs are wider than the same letters in the regular face.
    layout.Layout("<b>mmmm</b>", style, rect);
    const float boldWidth = Extent(layout).x1 - Extent(layout).x0;
    layout.Layout("mmmm", style, rect);
    EXPECT_GT(boldWidth, Extent(layout).x1 - Extent(layout).x0);
}

TEST_F(TextLayoutTest, KeepsUnknownTagsAndPlainModeAsText) {
    const Rect rect{0.f, 0.f, 2000.f, 200.f};
    // A closing tag without an accepted opening tag stays as text, as after the rejected
    // "color=red".
    struct Case {
        const char* text;
        bool rich;
        const char* visible;
    } cases[] = {
        {"<i>x</i>", true, "<i>x</i>"},  {"a<color=red>b</color>", true, "a<color=red>b</color>"},
        {"1 < 2", true, "1<2"},          {"</b>!", true, "</b>!"},
        {"<b>x</b>", false, "<b>x</b>"},
    };
    for (const Case& c : cases) {
        TextStyle style = Style(30.f);
        style.richText = c.rich;
        layout.Layout(c.text, style, rect);
        EXPECT_EQ(Visible(layout), c.visible) << c.text;
    }
}

TEST_F(TextLayoutTest, DecodesUtf8AndSurvivesMalformedBytes) {
    layout.Layout("Caf\xC3\xA9 \xC3\x97 2", Style(30.f), {0.f, 0.f, 1000.f, 100.f});
    // Four letters of the word, the multiplication sign and the 2; the spaces have no quads. C3 A9
    // decodes to 0xC0 + 0x29 = 0xE9, and C3 97 to 0xC0 + 0x17 = 0xD7.
    ASSERT_EQ(layout.quads().size(), 6u);
    EXPECT_EQ(layout.quads()[3].codepoint, 0xE9u);
    EXPECT_EQ(layout.quads()[4].codepoint, 0xD7u);
    // A lead byte with no continuation byte after it becomes a codepoint of its own value.
    layout.Layout("a\xC3", Style(30.f), {0.f, 0.f, 1000.f, 100.f});
    ASSERT_EQ(layout.quads().size(), 2u);
    EXPECT_EQ(layout.quads()[1].codepoint, 0xC3u);
}

TEST_F(TextLayoutTest, AutoSizeShrinksLongTextToFit) {
    const Rect rect{0.f, 0.f, 400.f, 120.f};
    TextStyle style = Style(36.f);
    style.autoSize = true;
    style.minSize = 12.f;
    style.maxSize = 80.f;
    layout.Layout("Win", style, rect);
    const float shortSize = layout.fontSize();
    EXPECT_GT(shortSize, 60.f);
    layout.Layout("Collect all the golden gears to unlock the rocket booster part", style, rect);
    EXPECT_LT(layout.fontSize(), shortSize);
    EXPECT_GE(layout.fontSize(), style.minSize);
    EXPECT_LE(layout.preferredHeight(), rect.height + 0.01f);
    const Bounds b = Extent(layout);
    EXPECT_LE(b.x1, rect.xMax() + 1.f);
    EXPECT_GE(b.y0, rect.y - 4.f);

    // Nothing fits at the minimum: the minimum is used and truncation keeps what fits.
    style.minSize = style.maxSize = 60.f;
    style.truncate = true;
    layout.Layout("one two three four five six seven", style, rect);
    EXPECT_EQ(layout.fontSize(), 60.f);
    EXPECT_GE(Extent(layout).y0, rect.y - 16.f);
}

TEST_F(TextLayoutTest, SameInputsReuseTheLastLayout) {
    const Rect rect{0.f, 0.f, 300.f, 100.f};
    // Layout returns true when it lays out anew and false when the inputs match the last call. The
    // second call passes a std::string instead of a literal, so a match depends on the content and
    // not on the address.
    EXPECT_TRUE(layout.Layout("Score: 10", Style(40.f), rect));
    const GlyphQuad* data = layout.quads().data();
    EXPECT_FALSE(layout.Layout(std::string("Score: 10"), Style(40.f), rect));
    EXPECT_EQ(layout.quads().data(), data);
    EXPECT_TRUE(layout.Layout("Score: 11", Style(40.f), rect));
    EXPECT_EQ(layout.quads().data(), data) << "same length, buffers reused";
    EXPECT_TRUE(layout.Layout("Score: 11", Style(40.f), {0.f, 0.f, 301.f, 100.f}));
}

TEST(TextLayoutMissingFont, ReportsAndLaysOutNothing) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "empty.ttf", "");
    TestSupport::WriteFile(dir / "notes.ttf", "these are notes, not a font\n");
    std::filesystem::create_directory(dir / "folder.ttf");
    for (const char* name : {"missing.ttf", "empty.ttf", "notes.ttf", "folder.ttf"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        TestSupport::LogCapture log;
        FontAtlas atlas;
        EXPECT_FALSE(atlas.Load(path, path));
        EXPECT_FALSE(atlas.loaded());
        // The same path is given for both faces, and each one that fails logs its own error.
        EXPECT_EQ(log.Count("error: cannot load font " + path), 2);
        TextLayout layout(atlas);
        layout.Layout("Hello", TextStyle{}, {0.f, 0.f, 100.f, 100.f});
        EXPECT_TRUE(layout.quads().empty());
    }
}

TEST(TextLayoutFontAtlas, GlyphsAreWrittenOnlyIntoTheRowsTheyReach) {
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    EXPECT_EQ(atlas.usedRows(), 0);
    // Glyphs are written when requested, not by Load, so usedRows() is 0 until here. The flag
    // alternates: false for 'A' (65), true for 'B' (66).
    for (char c = 'A'; c <= 'Z'; ++c) atlas.GetGlyph(static_cast<unsigned char>(c), c % 2 == 0);
    const int rows = atlas.usedRows();
    ASSERT_GT(rows, 0);
    // Guarantees that rows are left below the glyphs; otherwise the all_of check could pass on an
    // empty range.
    ASSERT_LT(rows, FontAtlas::kHeight);
    const std::span<const std::uint8_t> px = atlas.pixels();
    ASSERT_EQ(px.size(), static_cast<std::size_t>(FontAtlas::kWidth) * FontAtlas::kHeight);
    // Pixels are single bytes stored row by row, so rows * kWidth is the offset of the first row
    // no glyph has reached.
    const auto below = px.begin() + static_cast<std::ptrdiff_t>(rows) * FontAtlas::kWidth;
    EXPECT_TRUE(std::any_of(px.begin(), below, [](std::uint8_t v) { return v != 0; }));
    EXPECT_TRUE(std::all_of(below, px.end(), [](std::uint8_t v) { return v == 0; }))
        << "the rows under the glyphs are left as made: empty";
}

}  // namespace
