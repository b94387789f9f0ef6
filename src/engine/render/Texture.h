#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// An RGBA image (sRGB bytes, top row first) for materials, sprites and particles. Uploaded lazily by the
// OpenGL renderer, like meshes.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool linearFilter = true;
    bool repeat = false;
    std::uint32_t revision = 0;

    static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint8_t> rgba) {
        auto t = std::make_shared<Texture>();
        t->width = width;
        t->height = height;
        t->rgba = std::move(rgba);
        return t;
    }
    bool IsValid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }
    void MarkChanged() { ++revision; }
};

}  // namespace Engine
