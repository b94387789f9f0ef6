#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class FontAtlas;
}

namespace App {

// An RGBA picture, first row at the top, with the few strokes a chart needs: filled rectangles, soft
// lines and text in the game's own font. Everything is clipped to the picture.
class ChartCanvas {
public:
    struct Rgb {
        std::uint8_t r, g, b;
    };

    ChartCanvas(int width, int height, Rgb background);

    void Blend(int x, int y, Rgb c, float alpha);
    void Fill(int x, int y, int w, int h, Rgb c);
    // A line `thickness` pixels wide, soft at its edges.
    void Line(float x0, float y0, float x1, float y1, Rgb c, float thickness);
    // Text with its pen on the baseline; returns the advance.
    float Text(float x, float baseline, const std::string& text, float size, Rgb c, bool bold = false);
    float TextWidth(const std::string& text, float size, bool bold = false) const;

    std::vector<std::uint8_t>& Pixels() { return pixels_; }

private:
    void DrawGlyph(const Engine::FontAtlas& atlas, float u0, float v0, float u1, float v1, float width,
                   float height, float left, float top, float scale, Rgb c);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace App
