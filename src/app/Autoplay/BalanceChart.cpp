#include "Autoplay/BalanceChart.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontAtlas.h"

namespace App {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBackground{250, 250, 252};
constexpr Rgb kInk{40, 44, 56};
constexpr Rgb kGridLine{222, 226, 234};
constexpr Rgb kFinished{72, 184, 96};
constexpr Rgb kFailed{232, 98, 82};
constexpr Rgb kHome{160, 164, 176};
constexpr Rgb kGold{226, 160, 20};

// An RGBA picture with the few strokes a chart needs; everything is clipped to the picture.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 255) {
        Fill(0, 0, width, height, kBackground);
    }

    void Blend(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.f) return;
        alpha = std::min(alpha, 1.f);
        std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * alpha);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * alpha);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * alpha);
    }
    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, 1.f);
    }
    // A line `thickness` pixels wide, soft at its edges.
    void Line(float x0, float y0, float x1, float y1, Rgb c, float thickness) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
        const int minX = int(std::floor(std::min(x0, x1) - thickness)),
                  maxX = int(std::ceil(std::max(x0, x1) + thickness));
        const int minY = int(std::floor(std::min(y0, y1) - thickness)),
                  maxY = int(std::ceil(std::max(y0, y1) + thickness));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.f, 1.f);
                const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                Blend(x, y, c, thickness * 0.5f + 0.5f - d);
            }
    }
    // Text from the game's font atlas (distance fields), pen on the baseline; returns the advance.
    float Text(float x, float baseline, const std::string& text, float size, Rgb c, bool bold = false) {
        Engine::FontAtlas& atlas = Engine::FontAtlas::Shared();
        const float s = Engine::FontAtlas::Scale(size);
        const float start = x;
        for (unsigned char ch : text) {
            const Engine::FontAtlas::Glyph& g = atlas.GetGlyph(ch, bold);
            if (g.visible) DrawGlyph(atlas, g, x + g.left * s, baseline - g.top * s, s, c);
            x += g.advance * s;
        }
        return x - start;
    }
    float TextWidth(const std::string& text, float size, bool bold = false) {
        Engine::FontAtlas& atlas = Engine::FontAtlas::Shared();
        float w = 0.f;
        for (unsigned char ch : text) w += atlas.GetGlyph(ch, bold).advance;
        return w * Engine::FontAtlas::Scale(size);
    }

    std::vector<std::uint8_t>& Pixels() { return pixels_; }

private:
    void DrawGlyph(const Engine::FontAtlas& atlas, const Engine::FontAtlas::Glyph& g, float left, float top,
                   float s, Rgb c) {
        const std::vector<std::uint8_t>& field = atlas.pixels();
        const int w = int(std::ceil(g.width * s)), h = int(std::ceil(g.height * s));
        // Distance texels per base pixel on either side of the edge value.
        constexpr float kTexelsPerPixel = 128.f / Engine::FontAtlas::kPadding;
        for (int j = 0; j <= h; ++j)
            for (int i = 0; i <= w; ++i) {
                const float u =
                    (g.u0 + (g.u1 - g.u0) * ((i + 0.5f) / s) / g.width) * Engine::FontAtlas::kWidth - 0.5f;
                const float v =
                    (g.v0 + (g.v1 - g.v0) * ((j + 0.5f) / s) / g.height) * Engine::FontAtlas::kHeight - 0.5f;
                const int u0 = std::clamp(int(std::floor(u)), 0, Engine::FontAtlas::kWidth - 2);
                const int v0 = std::clamp(int(std::floor(v)), 0, Engine::FontAtlas::kHeight - 2);
                const float fu = std::clamp(u - u0, 0.f, 1.f), fv = std::clamp(v - v0, 0.f, 1.f);
                auto at = [&](int a, int b) {
                    return float(field[std::size_t(b) * Engine::FontAtlas::kWidth + a]);
                };
                const float d = (at(u0, v0) * (1 - fu) + at(u0 + 1, v0) * fu) * (1 - fv) +
                                (at(u0, v0 + 1) * (1 - fu) + at(u0 + 1, v0 + 1) * fu) * fv;
                const float pixels = (d - 128.f) / kTexelsPerPixel * s;
                Blend(int(std::floor(left)) + i, int(std::floor(top)) + j, c, pixels + 0.5f);
            }
    }

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

std::string Short(std::uint64_t n) {
    if (n >= 10000) return std::to_string(n / 1000) + "k";
    return std::to_string(n);
}

// A round step for an axis running to `top` in about four steps.
double NiceStep(double top) {
    const double raw = std::max(top, 1.0) / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

}  // namespace

void BalanceChart::Draw(const std::vector<BalanceRow>& rows, const std::string& title, int& width,
                        int& height, std::vector<std::uint8_t>& rgba) {
    width = 1200;
    height = 820;
    Canvas canvas(width, height);
    const float left = 90.f, right = float(width) - 30.f;
    const float plotWidth = right - left;
    const std::size_t n = std::max<std::size_t>(rows.size(), 1);
    const float slot = plotWidth / float(n);
    // Level labels: about thirty at most along the axis.
    const std::size_t every = std::max<std::size_t>(1, (n + 29) / 30);

    canvas.Text(left, 38.f, title, 20.f, kInk, true);

    // Distance share and completion, one bar a level played.
    const float shareTop = 90.f, shareBottom = 400.f;
    canvas.Text(left, shareTop - 14.f, "Share of the course covered (green: finished, red: not)", 17.f, kInk);
    for (int i = 0; i <= 4; ++i) {
        const float y = shareBottom - (shareBottom - shareTop) * float(i) / 4.f;
        canvas.Line(left, y, right, y, kGridLine, 1.f);
        const std::string label = std::to_string(i * 25) + "%";
        canvas.Text(left - 12.f - canvas.TextWidth(label, 15.f), y + 5.f, label, 15.f, kInk);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& r = rows[i];
        // A gap between bars while there is room for one; packed bars touch.
        const float gap = slot >= 4.f ? std::min(slot * 0.15f, 3.f) : 0.f;
        const float x0 = left + slot * float(i) + gap;
        const float w = std::max(1.f, slot - 2.f * gap);
        const float h = (shareBottom - shareTop) * std::clamp(r.share, 0.f, 1.f);
        const Rgb colour = r.Finished() ? kFinished : r.end == "home" ? kHome : kFailed;
        const int x = int(std::lround(x0));
        canvas.Fill(x, int(std::lround(shareBottom - h)), std::max(1, int(std::lround(x0 + w)) - x),
                    int(std::lround(h)), colour);
        if (i % every == 0) {
            const std::string label = std::to_string(r.level);
            canvas.Text(left + slot * (float(i) + 0.5f) - canvas.TextWidth(label, 13.f) * 0.5f,
                        shareBottom + 18.f, label, 13.f, kInk);
        }
    }
    canvas.Line(left, shareBottom, right, shareBottom, kInk, 1.5f);
    canvas.Text(left, shareBottom + 38.f, "level number of each level played", 14.f, kInk);

    // Gold held after each level.
    const float goldTop = 490.f, goldBottom = 770.f;
    canvas.Text(left, goldTop - 14.f, "Gold after each level played", 17.f, kInk);
    std::uint64_t most = 1;
    for (const BalanceRow& r : rows) most = std::max(most, r.goldAfter);
    const double step = NiceStep(double(most));
    const double top = std::ceil(double(most) / step) * step;
    for (int i = 0; double(i) * step <= top + 0.5; ++i) {
        const float y = goldBottom - (goldBottom - goldTop) * float(double(i) * step / top);
        canvas.Line(left, y, right, y, kGridLine, 1.f);
        const std::string label = Short(std::uint64_t(double(i) * step));
        canvas.Text(left - 12.f - canvas.TextWidth(label, 15.f), y + 5.f, label, 15.f, kInk);
    }
    float lastX = 0.f, lastY = 0.f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float x = left + slot * (float(i) + 0.5f);
        const float y = goldBottom - (goldBottom - goldTop) * float(double(rows[i].goldAfter) / top);
        if (i > 0) canvas.Line(lastX, lastY, x, y, kGold, 3.f);
        if (rows.size() <= 120) canvas.Line(x, y, x, y, kGold, 7.f);
        lastX = x;
        lastY = y;
    }
    canvas.Line(left, goldBottom, right, goldBottom, kInk, 1.5f);
    canvas.Text(left, goldBottom + 30.f, "levels played, in order", 14.f, kInk);
    rgba = std::move(canvas.Pixels());
}

}  // namespace App
