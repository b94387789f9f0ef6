#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"

namespace Engine {

class Camera;

// Draws the open scenes. The window front-end owns one OpenGL renderer (it needs the window's current
// OpenGL 3.3 core context); headless runs use the null renderer, which draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws every active renderer component of the open scenes as `camera` sees them, with the sky, the
    // light and the fog of the render settings, into the camera's pixel rectangle of the current
    // framebuffer of the given size; the rest of the framebuffer shows the sky dimmed as a backdrop.
    void Render(const Camera& camera, int width, int height) {
        DrawView(camera, width, height);
        ShowView(width, height);
    }
    // Render in two halves, for a caller with other drawing to do in between (the interface's own
    // layer): DrawView draws the view where it is drawn (offscreen when multisampled or scaled, and
    // then already handed to the driver), ShowView puts it onto the framebuffer that was current at
    // DrawView.
    virtual void DrawView(const Camera& camera, int width, int height) = 0;
    virtual void ShowView(int width, int height) = 0;
    // What ShowView would put onto a `width` x `height` framebuffer this frame, when that is a kept
    // texture of that size, unchanged since DrawView: its name, and a number that changes whenever its
    // pixels do. A caller that puts it on the framebuffer itself then need not call ShowView. Texture
    // 0 when there is none (the view moved, or is drawn straight into the framebuffer).
    struct KeptView {
        unsigned texture = 0;
        std::uint64_t revision = 0;
    };
    virtual KeptView StillView(int /*width*/, int /*height*/) const { return {}; }
    // A frame without a camera (a loading screen): the clear colour everywhere.
    virtual void Clear(int width, int height) = 0;
    // Draws the mesh renderers marked `overUi`, left out by Render, over whatever the framebuffer holds
    // (the user interface drawn after Render): same camera, rectangle and lighting, a depth test among
    // themselves only.
    virtual void RenderOverUi(const Camera& camera, int width, int height) = 0;

    // How finely the next frames are drawn. Into a multisampled framebuffer (a window made with its own
    // multisampling) the 3D view is drawn directly, as that framebuffer is.
    virtual void SetQuality(const RenderQuality& quality) = 0;

    // The last rendered frame as RGBA bytes, top row first; false when there is nothing to read.
    virtual bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
};

std::unique_ptr<Renderer> CreateOpenGLRenderer();
std::unique_ptr<Renderer> CreateNullRenderer();

// Writes RGBA bytes (top row first) as a PNG file; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace Engine
