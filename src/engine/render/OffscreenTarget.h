#pragma once

#include <cstdint>

#include "engine/render/GlProgram.h"

namespace Engine {

// A framebuffer the 3D view is drawn into when it is drawn multisampled or at a lower resolution than
// the window, and then copied (resolved and stretched) onto the window's framebuffer. Its buffers are
// made again only when the size or the sample count changes.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds a target of `width` x `height` with `samples` for drawing; false (nothing bound) where the
    // driver cannot make one.
    bool Bind(int width, int height, int samples);
    // Whether the last Bind made its buffers again (a new size or sample count), so that they hold
    // nothing drawn before.
    bool remade() const { return remade_; }
    // Copies what was drawn onto `destination` (a framebuffer name, 0 for the window) filling
    // `destWidth` x `destHeight`, and leaves `destination` bound. `drawnAgain` false: nothing was drawn
    // since the last copy, so a multisampled target is not resolved again, and a smaller one is not
    // stretched again either: its stretched copy is kept and copied as it is.
    void CopyTo(unsigned destination, int destWidth, int destHeight, bool drawnAgain);
    // Copies the colour and depth of a single-sampled target onto another of the same size, and leaves
    // `to` bound.
    static void CopyColorAndDepth(const OffscreenTarget& from, const OffscreenTarget& to);
    // Frees the buffers; the next Bind makes them again.
    void Release();
    // The kept stretched copy, when it holds the view as last drawn at `width` x `height` (0 when not),
    // and the number of times a copy was made, which names what it holds.
    unsigned StretchedCopy(int width, int height) const {
        return stretchedValid_ && stretchedWidth_ == width && stretchedHeight_ == height ? stretchedColor_
                                                                                         : 0;
    }
    std::uint64_t stretchedRevision() const { return stretchedRevision_; }

private:
    // Makes the stretched copy's buffers for this size; false where the driver cannot.
    bool MakeStretched(int width, int height);
    void ReleaseStretched();
    // Draws the stretched copy onto `destination`, pixel for pixel.
    void DrawStretched(unsigned destination, int width, int height);

    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    // A single-sampled copy a multisampled target resolves into before it is stretched.
    unsigned resolveFramebuffer_ = 0, resolveColor_ = 0;
    // The still view stretched to the destination's size. A software renderer filters every pixel of a
    // stretch, which costs it about twice a plain copy; a still view (a menu, the board between two
    // moves) is stretched once and then copied. The copy is drawn, pixel for pixel, rather than
    // blitted: on a software renderer a blit of the same size held the game's thread in the frame's
    // drawing calls for longer than a draw, which its own threads shade.
    unsigned stretchedFramebuffer_ = 0, stretchedColor_ = 0, copyVao_ = 0;
    GlProgram copyProgram_;
    int stretchedWidth_ = 0, stretchedHeight_ = 0;
    bool stretchedFailed_ = false;
    bool stretchedValid_ = false;
    std::uint64_t stretchedRevision_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
    bool failed_ = false;
    bool remade_ = false;
    bool resolved_ = false;
};

}  // namespace Engine
