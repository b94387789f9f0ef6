#pragma once

#include <vector>

namespace Engine {

// A rectangle of whole pixels, origin bottom-left, x1 and y1 excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    long long area() const { return static_cast<long long>(width()) * height(); }
    bool operator==(const PixelRect&) const = default;
};

// The part of the screen that has to be drawn again because shapes changed between two frames: the
// bounds of every shape that left, arrived or changed, gathered into a few rectangles. Overlapping or
// nearly touching rectangles are joined, and past a handful the two whose union wastes the least are
// joined, so a frame redraws a few regions instead of one per shape. Allocates nothing once warm.
class UiDamage {
public:
    static constexpr int kMaxRects = 4;

    UiDamage() { rects_.reserve(kMaxRects + 1); }
    // Nothing damaged yet on a screen of this size.
    void Begin(int width, int height);
    // A shape drawn within these bounds (pixels, fractional), whose pixels change. Kept to the screen,
    // widened to whole pixels and one more for the antialiased edge.
    void Add(float x0, float y0, float x1, float y1);
    // The whole screen, as after a resize or when nothing drawn before can be trusted.
    void AddScreen();
    bool empty() const { return rects_.empty(); }
    const std::vector<PixelRect>& rects() const { return rects_; }

private:
    void Insert(PixelRect r);

    int width_ = 0, height_ = 0;
    std::vector<PixelRect> rects_;
};

}  // namespace Engine
