#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// The next smaller level of an image's mipmap chain: half the width and height (at least 1), each pixel
// the average of the up to four it covers, with the colour averaged as light (the bytes are sRGB) and
// the alpha as it is. An odd last row or column is folded into the one before it.
void HalveSrgbImage(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
                    int& outWidth, int& outHeight);

}  // namespace Engine
