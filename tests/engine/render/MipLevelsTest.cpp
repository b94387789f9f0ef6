/*
 * Halves tiny images with known results to pin down how a smaller mip level is made: colour is
 * averaged as linear light, alpha as plain bytes, and an odd last row or column joins the last
 * output pixel. The output vector is passed in again for a second image, so a call has to replace
 * what it held.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipLevels.h"

using Engine::HalveSrgbImage;

namespace {

std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint8_t> grey, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> out;
    for (std::uint8_t g : grey) out.insert(out.end(), {g, g, g, alpha});
    return out;
}

}  // namespace

TEST(MipLevels, HalvingAveragesLightNotBytesAndAlphaAsItIs) {
    // Black and white average to half the light, which sRGB writes as 188, not 128.
    std::vector<std::uint8_t> image = Pixels({0, 255, 255, 0});
    image[3] = 0;  // one pixel clear
    std::vector<std::uint8_t> out;
    int w = 0, h = 0;
    HalveSrgbImage(image.data(), 2, 2, out, w, h);
    ASSERT_EQ(w, 1);
    ASSERT_EQ(h, 1);
    // Alpha is (0 + 3 * 255) / 4 = 191.25, written as 191. Colour isn't weighted by alpha: leaving
    // out the clear black pixel would make two of three white, brighter than 188.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{188, 188, 188, 191}));

    // A colour the same everywhere stays as it is.
    image = {200, 30, 90, 40, 200, 30, 90, 40, 200, 30, 90, 40, 200, 30, 90, 40};
    HalveSrgbImage(image.data(), 2, 2, out, w, h);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{200, 30, 90, 40}));
}

TEST(MipLevels, OddAndThinImagesKeepEveryPixelInTheLevelBelow) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> grey;
        int outWidth, outHeight;
        std::vector<std::uint8_t> outGrey;
    };
    // 255 among zeros: its light is shared out over the pixels it falls into.
    const std::vector<Case> cases = {
        {"3x1, the odd column folded into the last", 3, 1, {0, 0, 255}, 1, 1, {156}},
        {"1x3, the odd row folded in", 1, 3, {255, 0, 0}, 1, 1, {156}},
        {"5x2, three columns in the last", 5, 2, {0, 0, 0, 0, 255, 0, 0, 0, 0, 0}, 2, 1, {0, 113}},
        {"4x1, a row of one", 4, 1, {255, 255, 0, 0}, 2, 1, {255, 0}},
        {"1x1 stays", 1, 1, {77}, 1, 1, {77}},
    };
    // In 3x1 one white pixel of three leaves a third of the light, 156 in sRGB. In 5x2 the last
    // output pixel covers 3 x 2 pixels, so a sixth remains, 113.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> in;
        for (std::uint8_t g : c.grey) in.insert(in.end(), {g, g, g, 255});
        std::vector<std::uint8_t> out;
        int w = 0, h = 0;
        HalveSrgbImage(in.data(), c.width, c.height, out, w, h);
        EXPECT_EQ(w, c.outWidth) << c.name;
        EXPECT_EQ(h, c.outHeight) << c.name;
        std::vector<std::uint8_t> expected;
        for (std::uint8_t g : c.outGrey) expected.insert(expected.end(), {g, g, g, 255});
        EXPECT_EQ(out, expected) << c.name;
    }
}
