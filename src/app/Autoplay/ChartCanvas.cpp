/*
 * Draws shapes and text in software into an RGBA buffer whose first row is the top one. Fill, Line
 * and DrawGlyph all end in Blend, which clips to the canvas and mixes the colour in by its
 * coverage, so callers may pass shapes that stick out. Lines and glyphs derive that coverage from
 * the distance to their edge, which gives them smooth borders.
 */
#include "Autoplay/ChartCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontAtlas.h"

namespace App {

ChartCanvas::ChartCanvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 4, 255) {
    // The buffer starts as all 255 and Blend never touches the fourth byte, so each pixel stays
    // opaque.
    Fill(0, 0, width, height, background);
}

// Alpha may come in below 0 or above 1, as callers pass raw distances. Half coverage of 40 over
// 250 gives 145.
void ChartCanvas::Blend(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.f) return;
    alpha = std::min(alpha, 1.f);
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * alpha);
    p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * alpha);
    p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * alpha);
}

void ChartCanvas::Fill(int x, int y, int w, int h, Rgb c) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, 1.f);
}

void ChartCanvas::Line(float x0, float y0, float x1, float y1, Rgb c, float thickness) {
    const float dx = x1 - x0, dy = y1 - y0;
    // The tiny minimum lets a line whose ends coincide draw as a dot instead of dividing by zero.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    const int minX = int(std::floor(std::min(x0, x1) - thickness));
    const int maxX = int(std::ceil(std::max(x0, x1) + thickness));
    const int minY = int(std::floor(std::min(y0, y1) - thickness));
    const int maxY = int(std::ceil(std::max(y0, y1) + thickness));
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // The clamp holds the nearest point between the two ends, which rounds them off.
            const float t = std::clamp(((float(x) - x0) * dx + (float(y) - y0) * dy) / length2, 0.f, 1.f);
            const float d = std::hypot(float(x) - (x0 + t * dx), float(y) - (y0 + t * dy));
            // With a thickness of 3 a pixel is fully covered up to 1 from the centre line and
            // fades out at 2.
            Blend(x, y, c, thickness * 0.5f + 0.5f - d);
        }
}

float ChartCanvas::Text(float x, float baseline, const std::string& text, float size, Rgb c, bool bold) {
    Engine::FontAtlas& atlas = Engine::FontAtlas::Shared();
    const float s = Engine::FontAtlas::Scale(size);
    const float start = x;
    for (unsigned char ch : text) {
        const Engine::FontAtlas::Glyph& g = atlas.GetGlyph(ch, bold);
        if (g.visible)
            DrawGlyph(atlas, g.u0, g.v0, g.u1, g.v1, g.width, g.height, x + g.left * s, baseline - g.top * s,
                      s, c);
        // The pen keeps its fraction from glyph to glyph, so rounding does not build up along the
        // text. Glyphs that are not visible still advance it.
        x += g.advance * s;
    }
    return x - start;
}

// Adds up the same advances as Text, so a label can be centred or set flush right before it is
// drawn; `bold` must match the drawing call.
float ChartCanvas::TextWidth(const std::string& text, float size, bool bold) const {
    Engine::FontAtlas& atlas = Engine::FontAtlas::Shared();
    float w = 0.f;
    for (unsigned char ch : text) w += atlas.GetGlyph(ch, bold).advance;
    return w * Engine::FontAtlas::Scale(size);
}

void ChartCanvas::DrawGlyph(const Engine::FontAtlas& atlas, float u0, float v0, float u1, float v1,
                            float width, float height, float left, float top, float s, Rgb c) {
    const std::span<const std::uint8_t> field = atlas.pixels();
    constexpr int kW = Engine::FontAtlas::kWidth, kH = Engine::FontAtlas::kHeight;
    // Distance texels per base pixel away from the edge value.
    constexpr float kTexelsPerPixel = 128.f / Engine::FontAtlas::kPadding;
    const int w = int(std::ceil(width * s)), h = int(std::ceil(height * s));
    auto at = [&](int a, int b) { return float(field[std::size_t(b) * kW + std::size_t(a)]); };
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i) {
            // Goes from the centre of a canvas pixel back to a place in the atlas; the last half
            // shifts to texel centres for the blend of four neighbours below.
            const float u = (u0 + (u1 - u0) * ((float(i) + 0.5f) / s) / width) * kW - 0.5f;
            const float v = (v0 + (v1 - v0) * ((float(j) + 0.5f) / s) / height) * kH - 0.5f;
            // Stopping at kW - 2 keeps the neighbour at iu + 1 inside the atlas.
            const int iu = std::clamp(int(std::floor(u)), 0, kW - 2);
            const int iv = std::clamp(int(std::floor(v)), 0, kH - 2);
            const float fu = std::clamp(u - float(iu), 0.f, 1.f), fv = std::clamp(v - float(iv), 0.f, 1.f);
            const float d = (at(iu, iv) * (1 - fu) + at(iu + 1, iv) * fu) * (1 - fv) +
                            (at(iu, iv + 1) * (1 - fu) + at(iu + 1, iv + 1) * fu) * fv;
            // A value of 128 lies on the outline and gives half coverage; higher values are
            // inside. Multiplying by `s` turns the distance into canvas pixels, so the soft edge
            // stays about one pixel wide at any text size.
            Blend(int(std::floor(left)) + i, int(std::floor(top)) + j, c,
                  (d - 128.f) / kTexelsPerPixel * s + 0.5f);
        }
}

}  // namespace App
