#pragma once

namespace Engine {

// How finely a frame is drawn; what it shows does not change, only how finely. Lower steps save a software
// renderer's time on a small machine.
struct RenderQuality {
    // Multisampling of the 3D view: 0 for none.
    int samples = 4;
    // The 3D view is drawn at this fraction of the window's size and stretched to it; the user interface
    // is always drawn at the window's own size, so text stays sharp.
    float renderScale = 1.f;
    // Blurred shadows under the panels and buttons; flat ones when false.
    bool softShadows = true;
    // Meshes that have a coarse form are drawn in it: at a lower resolution the finer facets fall
    // within a pixel or two, and a software renderer pays for every triangle.
    bool coarseMeshes = false;

    bool operator==(const RenderQuality&) const = default;
};

}  // namespace Engine
