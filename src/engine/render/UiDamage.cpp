#include "engine/render/UiDamage.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Rectangles closer than this are drawn as one: a second pass over the shapes costs more than a strip
// of pixels drawn again.
constexpr int kJoinGap = 16;

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Near(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 + kJoinGap && b.x0 <= a.x1 + kJoinGap && a.y0 <= b.y1 + kJoinGap &&
           b.y0 <= a.y1 + kJoinGap;
}

}  // namespace

void UiDamage::Begin(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    rects_.clear();
}

void UiDamage::AddScreen() {
    rects_.clear();
    if (width_ > 0 && height_ > 0) rects_.push_back({0, 0, width_, height_});
}

void UiDamage::Add(float x0, float y0, float x1, float y1) {
    // NaN bounds fail every comparison below and so damage nothing; a shape with such corners is not drawn
    // either.
    if (!(x1 >= x0 && y1 >= y0)) return;
    const auto lower = [](float v, int limit) {
        return static_cast<int>(std::clamp(std::floor(v) - 1.f, 0.f, static_cast<float>(limit)));
    };
    const auto upper = [](float v, int limit) {
        return static_cast<int>(std::clamp(std::ceil(v) + 1.f, 0.f, static_cast<float>(limit)));
    };
    const PixelRect r{lower(x0, width_), lower(y0, height_), upper(x1, width_), upper(y1, height_)};
    if (r.width() <= 0 || r.height() <= 0) return;
    Insert(r);
}

void UiDamage::Insert(PixelRect r) {
    // Whatever the new rectangle comes near is taken into it, again until it stands apart.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!Near(rects_[i], r)) continue;
            r = Union(rects_[i], r);
            rects_[i] = rects_.back();
            rects_.pop_back();
            joined = true;
            break;
        }
    }
    rects_.push_back(r);
    if (rects_.size() > static_cast<std::size_t>(kMaxRects)) {
        std::size_t bestA = 0, bestB = 1;
        long long bestWaste = -1;
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                const long long waste =
                    Union(rects_[a], rects_[b]).area() - rects_[a].area() - rects_[b].area();
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        const PixelRect joinedRect = Union(rects_[bestA], rects_[bestB]);
        rects_[bestB] = rects_.back();
        rects_.pop_back();
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
        Insert(joinedRect);
    }
}

}  // namespace Engine
