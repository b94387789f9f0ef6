/*
 * Shrinks an sRGB image by half, averaging its colours as linear light. Bytes are turned linear
 * through a table, summed over the source pixels each output pixel covers, divided by their count
 * and encoded again.
 */
#include "engine/render/MipLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

const std::array<float, 256>& SrgbToLinear() {
    // Built on the first call and kept, so the power function is not run for each source byte.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.f;
            t[static_cast<std::size_t>(i)] =
                c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

std::uint8_t LinearToSrgb(float c) {
    c = std::clamp(c, 0.f, 1.f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.f));
}

}  // namespace

void HalveSrgbImage(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
                    int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    // `out` must not be the buffer `rgba` points into: resizing may move it, and the writes would
    // overwrite pixels still to be read.
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    const std::array<float, 256>& linear = SrgbToLinear();
    for (int y = 0; y < outHeight; ++y) {
        // The rows this one covers: two, or three for the last of an odd height, or one of a height of one.
        const int y0 = std::min(y * 2, height - 1);
        // A height of 5 gives 2 rows: the first covers rows 0 and 1, the last 2 to 4.
        const int y1 = y == outHeight - 1 ? height : std::min(y0 + 2, height);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(x * 2, width - 1);
            const int x1 = x == outWidth - 1 ? width : std::min(x0 + 2, width);
            float sum[4] = {0.f, 0.f, 0.f, 0.f};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p =
                        rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + sx) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += linear[p[c]];
                    sum[3] += static_cast<float>(p[3]);
                }
            }
            // Counts the pixels really summed: usually 4, but 9 in the last corner of a 5 by 5
            // image.
            const float n = static_cast<float>((y1 - y0) * (x1 - x0));
            std::uint8_t* q = out.data() + (static_cast<std::size_t>(y) * outWidth + x) * 4;
            // Black and white in equal parts average to 0.5 in light, which encodes to 188;
            // averaging the bytes would give a darker 128.
            for (int c = 0; c < 3; ++c) q[c] = LinearToSrgb(sum[c] / n);
            q[3] = static_cast<std::uint8_t>(std::lround(sum[3] / n));
        }
    }
}

}  // namespace Engine
