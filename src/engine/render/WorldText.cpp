/*
 * Rasterises one line of text into an RGBA texture on the CPU and hands it to the SpriteRenderer
 * on the same object. Awake and SetText both lead to Rebuild, which lays the text out around the
 * origin, measures the glyph quads, samples the atlas's distance field for each texel and then
 * updates the sprite. The layout and texture are kept between rebuilds so their storage can be
 * reused. Lengths are in base-size pixels until width() turns the texture's shape into world
 * units.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
namespace {

// Texels per base-size pixel: a little finer than the atlas, for clean edges up close.
constexpr float kSupersample = 2.f;
// One base-size pixel of distance in the atlas's 0..1 values.
constexpr float kDistancePerPixel = 128.f / FontAtlas::kPadding / 255.f;

// The edges must differ, since their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// The atlas's distance at (u, v), bilinear.
float SampleDistance(const FontAtlas& atlas, float u, float v) {
    const std::span<const std::uint8_t> px = atlas.pixels();
    const float x = u * FontAtlas::kWidth - 0.5f, y = v * FontAtlas::kHeight - 0.5f;
    // Stopping at kWidth - 2 keeps x0 + 1 inside the row; clamping fx then repeats the edge texel
    // instead of extrapolating.
    const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, FontAtlas::kWidth - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, FontAtlas::kHeight - 2);
    const float fx = std::clamp(x - x0, 0.f, 1.f), fy = std::clamp(y - y0, 0.f, 1.f);
    auto at = [&](int xi, int yi) {
        return px[static_cast<std::size_t>(yi) * FontAtlas::kWidth + xi] / 255.f;
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

// The texture and layout are left out, so the copy rasterises into its own; a shared texture would
// change with the other object's text.
WorldText::WorldText(const WorldText& other)
    : Component(other),
      height(other.height),
      bold(other.bold),
      color(other.color),
      outlineColor(other.outlineColor),
      outlineWidth(other.outlineWidth),
      text_(other.text_) {}

void WorldText::Awake() {
    layout_ = std::make_unique<TextLayout>(FontAtlas::Shared());
    if (reserveCharacters > 0) {
        const auto n = static_cast<std::size_t>(reserveCharacters);
        text_.reserve(n);
        layout_->Reserve(n);
        // A glyph is narrower than the line is high.
        const float wide = LineHeight() * n + 2.f * Margin(), high = LineHeight() + 2.f * Margin();
        texture_ = std::make_shared<Texture>();
        // With a line height of 40, 12 characters and the default rim, this is 489 x 49 pixels, so
        // 978 x 98 texels of 4 bytes.
        texture_->rgba.reserve(
            static_cast<std::size_t>(std::ceil(wide * kSupersample) * std::ceil(high * kSupersample)) * 4);
    }
    Rebuild();
}

float WorldText::LineHeight() const {
    const FontAtlas& atlas = FontAtlas::Shared();
    return (atlas.metrics().ascent - atlas.metrics().descent) * FontAtlas::Scale(FontAtlas::kBaseSize);
}

void WorldText::SetText(std::string_view text) {
    // Changes to color, bold or the rim alone do not get past this; they show with the next
    // different text.
    if (text == text_) return;
    text_.assign(text);
    Rebuild();
}

float WorldText::width() const {
    // Clearing the text leaves the old texture in place, so the text itself has to be checked as
    // well.
    if (text_.empty() || !texture_ || texture_->height <= 0) return 0.f;
    return height * static_cast<float>(texture_->width) / static_cast<float>(texture_->height);
}

SpriteRenderer* WorldText::Sprite() {
    if (!gameObject()) return nullptr;
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    return sprite ? sprite : gameObject()->AddComponent<SpriteRenderer>();
}

void WorldText::Rebuild() {
    SpriteRenderer* sprite = Sprite();
    if (text_.empty()) {
        if (sprite) sprite->SetEnabled(false);
        return;
    }
    FontAtlas& atlas = FontAtlas::Shared();
    if (!layout_) layout_ = std::make_unique<TextLayout>(atlas);
    TextLayout& layout = *layout_;
    const float lineHeight = LineHeight();
    TextStyle style;
    style.fontSize = FontAtlas::kBaseSize;
    style.bold = bold;
    style.wrap = false;
    style.richText = false;
    style.alignment = TextAnchor::MiddleCenter;
    style.color = Color::White();
    // The box runs from -4096 to 4096 and is centred on zero in both directions, so the line ends
    // up centred on the object.
    layout.Layout(text_, style, Rect{-4096.f, -lineHeight * 0.5f, 8192.f, lineHeight});

    // The texture spans the line's height and the glyphs' width, with room for the rim.
    const float margin = Margin();
    float left = 1e9f, right = -1e9f;
    for (const GlyphQuad& q : layout.quads()) {
        left = std::min(left, q.x0);
        right = std::max(right, q.x1);
    }
    // Without quads the bounds are still inverted; collapsing them leaves a texture of margins
    // only, 18 texels wide at the default rim.
    if (right < left) left = right = 0.f;
    left -= margin;
    right += margin;
    const float bottom = -lineHeight * 0.5f - margin, top = lineHeight * 0.5f + margin;
    const int w = std::max(1, static_cast<int>(std::ceil((right - left) * kSupersample)));
    const int h = std::max(1, static_cast<int>(std::ceil((top - bottom) * kSupersample)));

    if (!texture_) texture_ = std::make_shared<Texture>();
    std::vector<std::uint8_t>& rgba = texture_->rgba;
    // Clears every texel but keeps the capacity; the loop skips empty texels and relies on them
    // being zero.
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // The letter's edge is at 0.5 and the rim's lies further out, at a lower value. outlineWidth
    // must stay below kPadding by about 0.6, or texels with distance 0 are tinted too.
    const float rim = 0.5f - outlineWidth * kDistancePerPixel;
    const float soft = 0.6f * kDistancePerPixel;
    for (int row = 0; row < h; ++row) {
        const float y = top - (row + 0.5f) / kSupersample;
        for (int col = 0; col < w; ++col) {
            const float x = left + (col + 0.5f) / kSupersample;
            float d = 0.f;
            for (const GlyphQuad& q : layout.quads()) {
                if (x < q.x0 || x > q.x1 || y < q.y0 || y > q.y1) continue;
                const float u = q.u0 + (q.u1 - q.u0) * (x - q.x0) / std::max(q.x1 - q.x0, 1e-6f);
                // v runs against y: the quad's bottom y0 takes v1 and its top y1 takes v0.
                const float v = q.v1 + (q.v0 - q.v1) * (y - q.y0) / std::max(q.y1 - q.y0, 1e-6f);
                // Quads may overlap; the largest distance wins, so one glyph's empty surround
                // cannot cut into its neighbour.
                d = std::max(d, SampleDistance(atlas, u, v));
            }
            const float fill = Smooth(0.5f - soft, 0.5f + soft, d);
            const float alpha = outlineWidth > 0.f ? Smooth(rim - soft, rim + soft, d) * outlineColor.a : 0.f;
            // Fill 0.5 with an opaque letter and a rim alpha of 0.8 gives 0.5 + 0.4 = 0.9, and
            // below t = 0.5 / 0.9, about 0.56.
            const float a = fill * color.a + (1.f - fill) * alpha;
            if (a <= 0.f) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + col) * 4];
            // Straight (not premultiplied) colour: the letter's, blending into the rim's at the edge.
            const float t = fill * color.a / a;
            p[0] = ToByte(outlineColor.r + (color.r - outlineColor.r) * t);
            p[1] = ToByte(outlineColor.g + (color.g - outlineColor.g) * t);
            p[2] = ToByte(outlineColor.b + (color.b - outlineColor.b) * t);
            p[3] = ToByte(a);
        }
    }
    texture_->width = w;
    texture_->height = h;
    texture_->MarkChanged();
    if (!sprite) return;
    sprite->texture = texture_;
    // width() reads the texture's size, so this must come after the new width and height are
    // stored.
    sprite->size = {width(), height};
    sprite->color = Color::White();
    sprite->SetEnabled(true);
}

}  // namespace Engine
