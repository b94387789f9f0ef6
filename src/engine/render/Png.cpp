// The implementation of stb_image_write comes from the system's libstb.
#include <stb/stb_image_write.h>

#include "engine/render/Renderer.h"

namespace Engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (width <= 0 || height <= 0) return fail("bad image size");
    // Widened before multiplying, so the product is not computed in int; the sign check comes
    // first because a negative side would convert to a huge size. A 2x3 image needs 24 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fail("expected " + std::to_string(width) + "x" + std::to_string(height) + " RGBA bytes, got " +
                    std::to_string(rgba.size()));
    // The last argument is the row stride in bytes: rows are packed without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return fail("cannot write '" + path + "'");
    return true;
}

}  // namespace Engine
