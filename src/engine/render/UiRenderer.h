#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class FontAtlas;

// How an image's sprite name is drawn: the user interface's pictures are shapes drawn from distance
// functions, so they stay smooth at any size and stretching keeps the corners round. Lengths are in
// the canvas's reference units.
struct UiShape {
    enum class Kind { RoundedRect, Circle };
    Kind kind = Kind::RoundedRect;
    float cornerRadius = 0.f;
    // Above zero only a band this thick along the edge is drawn (a ring, for a circle).
    float ringWidth = 0.f;
    float outlineWidth = 0.f;
    Color outlineColor{0.f, 0.f, 0.f, 0.35f};
    // A soft shadow behind the shape: blur radius (none at zero), offset and colour.
    float shadowBlur = 0.f;
    Vector2 shadowOffset{0.f, -10.f};
    Color shadowColor{0.f, 0.f, 0.f, 0.3f};
};

// One shape of a picture drawn from shapes: a sprite name of a shape, its place in the picture's unit
// square (origin bottom-left) and its colour, tinted by the image's colour.
struct UiIconPart {
    std::string shape;
    Rect area;
    Color color{1.f, 1.f, 1.f, 1.f};
    // Degrees anticlockwise about the area's centre, so drawn pictures can show things turning.
    float rotation = 0.f;
};

// Draws the enabled canvases over the 3D frame, lowest sorting order first, each tree front to back in
// order: images as shapes, texts from the shared font atlas, masks clipping their children (inverted
// masks cutting a hole). A group at part opacity fades as one picture, unless a later shape overlaps it
// or a group inside it ignores its parents: then each of its shapes fades on its own. A group that grows
// or shrinks evenly as it fades is kept as a picture at its own size and laid over the frame grown. Needs
// the window's current OpenGL 3.3 core context for its whole life.
class UiRenderer {
public:
    // Texts use `fonts`, or the shared atlas when none is given.
    explicit UiRenderer(FontAtlas* fonts = nullptr);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // False when the shaders could not be built (reported once); Render then draws nothing.
    bool ready() const;
    // Takes the canvases as they are now and brings the kept layer up to date in its own framebuffer,
    // leaving the current one as it is: a caller calls it before the frame under the interface is
    // complete, so that a software renderer draws the layer meanwhile.
    void Prepare(int width, int height);
    // Draws into the current framebuffer of the given size, blending over what is there; prepares
    // first unless Prepare was called for this frame at this size.
    void Render(int width, int height);
    // In place of the view's ShowView and Render: puts a still view (`view`, a texture of the window's
    // size from Renderer::StillView, named by `revision`) and the interface over it onto the current
    // framebuffer, from a kept picture of the two that is drawn again only where the interface changed.
    // A still screen (a result window over a still course) then fills the window once a frame instead
    // of twice. Groups at part opacity are laid over the picture each frame, so a panel fading over a
    // still screen costs its own area and not the interface under it. False, having drawn nothing,
    // where it cannot serve (no view, the layer not in use): the caller then shows the view and calls
    // Render.
    bool RenderOverStillView(unsigned view, std::uint64_t revision, int width, int height);
    // Blurred shadows under panels and buttons (the default), or cheaper flat ones.
    void SetSoftShadows(bool soft);
    // Vertices of the last frame (six per quad), for tests and the frame counter.
    std::size_t vertexCount() const;
    // Pixels of the kept layers drawn again for the last frame, for tests.
    long long keptPixelsDrawn() const;

    // The shape for a sprite name. Built in: "" (plain rectangle), "Rounded", "Panel" (rounded with a
    // shadow), "Button" (pill with a shadow), "Pill", "Circle", "Ring"; any other name is "Rounded".
    static void DefineShape(const std::string& sprite, const UiShape& shape);
    static const UiShape& ShapeFor(const std::string& sprite);
    // A picture made of shapes under a sprite name of its own: an image with that sprite draws the parts,
    // fitted into its rectangle with their proportions kept.
    static void DefineIcon(const std::string& sprite, std::vector<UiIconPart> parts);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
