/*
 * Keeps the framebuffers a view is drawn into and copies their colour to a caller's framebuffer.
 * Bind comes first and makes or reuses the buffers, the caller draws, and CopyTo then resolves the
 * samples if there are any and blits the result or draws a kept stretched copy. The flags
 * resolved_ and stretchedValid_ carry over between frames which of those steps can be skipped, so
 * CopyTo relies on an honest drawnAgain. The methods change the framebuffer bindings, and need the
 * GL context that made the buffers to be current.
 */
#include "engine/render/OffscreenTarget.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Shaders.h"

namespace Engine {
namespace {

// One triangle over the target, no vertex data.
const char* const kCopyVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

}  // namespace

OffscreenTarget::~OffscreenTarget() {
    Release();
    if (copyVao_) glDeleteVertexArrays(1, &copyVao_);
}

// Each delete is guarded by its name, so on a target that holds nothing this makes no GL call and
// can be repeated every frame. The copy program, its vertex array and the failure flags survive.
void OffscreenTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    framebuffer_ = color_ = depth_ = resolveFramebuffer_ = resolveColor_ = 0;
    // Bind refuses sizes of zero or less, so a zero size here never matches a request and the next
    // accepted Bind builds anew.
    width_ = height_ = 0;
    samples_ = -1;
    ReleaseStretched();
}

void OffscreenTarget::ReleaseStretched() {
    if (stretchedFramebuffer_) glDeleteFramebuffers(1, &stretchedFramebuffer_);
    if (stretchedColor_) glDeleteTextures(1, &stretchedColor_);
    stretchedFramebuffer_ = stretchedColor_ = 0;
    stretchedWidth_ = stretchedHeight_ = 0;
    stretchedValid_ = false;
}

// Returning true promises storage of the right size, not a picture in it: CopyTo fills it and sets
// stretchedValid_. The program and vertex array are made once, on first use, and serve every later
// size.
bool OffscreenTarget::MakeStretched(int width, int height) {
    if (stretchedFramebuffer_ && stretchedWidth_ == width && stretchedHeight_ == height) return true;
    ReleaseStretched();
    if (!copyProgram_.id()) {
        std::string error;
        if (!copyProgram_.Build({Shaders::kVersion, kCopyVertex},
                                {Shaders::kVersion, Shaders::kPixelCopyFragment}, &error)) {
            Log::Warning("Renderer: no copy program (" + error +
                         "); a still view is stretched on every frame");
            // Nothing clears this flag, so CopyTo blits directly from now on instead of trying to
            // build again on every frame.
            stretchedFailed_ = true;
            return false;
        }
        // glUniform1i writes to the program in use, so it must be current while the sampler is
        // pointed at texture unit 0, where DrawStretched binds the copy.
        copyProgram_.Use();
        glUniform1i(copyProgram_.Uniform("uSource"), 0);
        glUseProgram(0);
        glGenVertexArrays(1, &copyVao_);
    }
    glGenFramebuffers(1, &stretchedFramebuffer_);
    glGenTextures(1, &stretchedColor_);
    glBindTexture(GL_TEXTURE_2D, stretchedColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and only level 0 has storage here. The copy is
    // drawn at its own size, so it needs no filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, stretchedFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stretchedColor_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Only slower without it: a still view is stretched again on every frame.
        ReleaseStretched();
        stretchedFailed_ = true;
        return false;
    }
    stretchedWidth_ = width;
    stretchedHeight_ = height;
    return true;
}

bool OffscreenTarget::Bind(int width, int height, int samples) {
    remade_ = false;
    // One failed build sets failed_ for the life of the object, and later calls return here
    // without touching GL.
    if (failed_ || width <= 0 || height <= 0) return false;
    if (width != width_ || height != height_ || samples != samples_) {
        remade_ = true;
        resolved_ = false;
        Release();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (samples > maxSamples) samples = maxSamples;
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        // A count of 0 gives ordinary single-sampled storage. Colour and depth take the same
        // count, which a complete framebuffer requires.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The resolve buffer has no depth, since CopyTo passes on colour alone.
        if (complete && samples > 0) {
            glGenFramebuffers(1, &resolveFramebuffer_);
            glGenRenderbuffers(1, &resolveColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
            complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (!complete) {
            // Drawn straight into the window from now on: plainer, never broken.
            Log::Warning("Renderer: no offscreen framebuffer; drawing without multisampling or scaling");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            failed_ = true;
            return false;
        }
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    // Building may have left resolveFramebuffer_ bound, and a reused target is usually not the one
    // bound, so this runs on both paths.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

// Take a single-sampled 1280x720 target shown at 1920x1080. With drawnAgain true it is blitted
// directly with linear filtering and the kept copy becomes invalid. The next call with false
// stretches into the copy, raises the revision by one and draws it; further calls with false only
// draw it.
void OffscreenTarget::CopyTo(unsigned destination, int destWidth, int destHeight, bool drawnAgain) {
    GLuint source = framebuffer_;
    if (samples_ > 0 && (drawnAgain || !resolved_)) {
        // A multisampled buffer resolves only into one of its own size.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        resolved_ = true;
    }
    // Also needed when the resolve was skipped: resolveFramebuffer_ still holds the earlier
    // result.
    if (samples_ > 0) source = resolveFramebuffer_;
    const bool sameSize = destWidth == width_ && destHeight == height_;
    if (drawnAgain || sameSize) stretchedValid_ = false;
    if (!sameSize && !drawnAgain && !stretchedFailed_) {
        // Still: stretched once into the kept copy, and from then on only copied.
        const bool fits = stretchedWidth_ == destWidth && stretchedHeight_ == destHeight;
        // If the size fits but the picture is stale, MakeStretched returns at once and only the
        // blit is repeated. If it fails, stretchedValid_ is false and the direct blit below takes
        // over.
        if (!(stretchedValid_ && fits) && MakeStretched(destWidth, destHeight)) {
            // The kept copy is whole whatever the caller clips this frame's copy to.
            const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stretchedFramebuffer_);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, destWidth, destHeight, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            if (scissor) glEnable(GL_SCISSOR_TEST);
            stretchedValid_ = true;
            ++stretchedRevision_;
        }
        if (stretchedValid_) {
            DrawStretched(destination, destWidth, destHeight);
            return;
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, destWidth, destHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

// The three tests are put back as the caller had them, but the viewport stays at this size, and
// the program, vertex array and texture end unbound. The caller's scissor still applies.
void OffscreenTarget::DrawStretched(unsigned destination, int width, int height) {
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND),
                    cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stretchedColor_);
    copyProgram_.Use();
    // A core profile refuses to draw without a vertex array bound, even one with no attributes.
    glBindVertexArray(copyVao_);
    // Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle whose clipped
    // part is exactly the viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
}

// Both targets must hold buffers from a successful Bind, because a framebuffer_ of 0 names the
// default framebuffer. Depth can only be blitted with GL_NEAREST and between equal depth formats,
// which Bind ensures.
void OffscreenTarget::CopyColorAndDepth(const OffscreenTarget& from, const OffscreenTarget& to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer_);
    glBlitFramebuffer(0, 0, from.width_, from.height_, 0, 0, to.width_, to.height_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer_);
}

}  // namespace Engine
