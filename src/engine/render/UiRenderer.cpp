#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiDamage.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
namespace {

constexpr int kSweepEveryFrames = 600;
constexpr int kVerticesPerQuad = 6;
// The kept layer is laid over the frame in squares of this side that hold any shape.
constexpr int kCoverTile = 32;
constexpr float kFar = 1e9f;

enum Mode : int { kShape = 0, kGlyph = 1, kShadow = 2 };

struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t color[4];
    float halfWidth, halfHeight, radius, ring;  // shape, pixels
    float mode, edge;                           // edge: outline width or shadow blur, pixels
    float clip[4];                              // drawn inside
    float cut[4];                               // not drawn inside
    std::uint8_t outline[4];
};

// Clip and cut-out rectangles in window pixels: xMin, yMin, xMax, yMax.
struct Clip {
    float clip[4] = {-kFar, -kFar, kFar, kFar};
    float cut[4] = {0.f, 0.f, -1.f, -1.f};
};

void PackColor(const Color& c, float alpha, std::uint8_t out[4]) {
    const float v[4] = {c.r, c.g, c.b, c.a * alpha};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v[i], 0.f, 1.f) * 255.f));
}

// The pixels a quad's six vertices span.
struct QuadBounds {
    float x0, y0, x1, y1;
};

// Of a quad's vertices: its six, or the four corners before they become two triangles.
QuadBounds BoundsOf(const Vertex* q, int count = kVerticesPerQuad) {
    QuadBounds b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (int i = 1; i < count; ++i) {
        b.x0 = std::min(b.x0, q[i].x);
        b.y0 = std::min(b.y0, q[i].y);
        b.x1 = std::max(b.x1, q[i].x);
        b.y1 = std::max(b.y1, q[i].y);
    }
    return b;
}

// A quad's pixels, to be drawn again.
void AddQuad(UiDamage& into, const Vertex* q) {
    const QuadBounds b = BoundsOf(q);
    into.Add(b.x0, b.y0, b.x1, b.y1);
}

// Sends `bytes` into the start of a stream buffer, growing it (to twice the size) when they do not fit.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aMode;
layout(location = 5) in vec4 aClip;
layout(location = 6) in vec4 aCut;
layout(location = 7) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vMode;
flat out vec4 vClip;
flat out vec4 vCut;
flat out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    vClip = aClip;
    vCut = aCut;
    vOutline = aOutline;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vMode;
flat in vec4 vClip;
flat in vec4 vCut;
flat in vec4 vOutline;
#ifdef GLYPH
uniform sampler2D uAtlas;
#endif
out vec4 fragColor;
// Signed distance to a rounded box of half size b and corner radius r, centred on the origin.
float RoundBox(vec2 p, vec2 b, float r) {
    r = min(r, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}
void main() {
    vec2 f = gl_FragCoord.xy;
    if (f.x < vClip.x || f.y < vClip.y || f.x > vClip.z || f.y > vClip.w) discard;
    if (f.x > vCut.x && f.y > vCut.y && f.x < vCut.z && f.y < vCut.w) discard;
    vec4 c = vColor;
#ifdef GLYPH
    float dist = texture(uAtlas, vUv).r;
    float w = max(fwidth(dist), 1e-3) * 0.7;
    c.a *= smoothstep(0.5 - w, 0.5 + w, dist);
#else
    float d = RoundBox(vUv, vShape.xy, vShape.z);
    if (vMode.x < 0.5) {
        if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
        float fw = max(fwidth(d), 1e-3);
        if (vMode.y > 0.0) c = mix(vOutline, c, clamp(0.5 - (d + vMode.y) / fw, 0.0, 1.0));
        c.a *= clamp(0.5 - d / fw, 0.0, 1.0);
    } else {
        c.a *= 1.0 - smoothstep(-vMode.y, vMode.y, d);
    }
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// The kept layer over the frame: its pixels are colours already multiplied by their coverage.
const char* const kLayerVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A group's kept picture laid over the frame at its opacity, grown or shrunk about a point: the picture
// holds the group at its own size, and each pixel of the frame takes the picture's at the point the
// growth maps it back to. Outside the group's picture nothing is laid.
const char* const kScaledFadeFragment = R"(
uniform sampler2D uSource;
uniform float uOpacity;
// The point it grows about (x, y) and one over its growth (z), window pixels.
uniform vec3 uUnscale;
// The picture's bounds in the layer: x0, y0, x1, y1.
uniform vec4 uPicture;
out vec4 fragColor;
void main() {
    vec2 p = uUnscale.xy + (gl_FragCoord.xy - uUnscale.xy) * uUnscale.z;
    if (p.x < uPicture.x || p.y < uPicture.y || p.x > uPicture.z || p.y > uPicture.w) discard;
    fragColor = texture(uSource, p / vec2(textureSize(uSource, 0))) * uOpacity;
}
)";

std::unordered_map<std::string, UiShape>& Shapes() {
    static std::unordered_map<std::string, UiShape> shapes = [] {
        std::unordered_map<std::string, UiShape> s;
        s[""] = UiShape{};
        UiShape rounded;
        rounded.cornerRadius = 28.f;
        s["Rounded"] = rounded;
        UiShape panel = rounded;
        panel.cornerRadius = 56.f;
        panel.shadowBlur = 28.f;
        panel.shadowOffset = {0.f, -14.f};
        s["Panel"] = panel;
        UiShape pill;
        pill.cornerRadius = 10000.f;
        s["Pill"] = pill;
        UiShape button = pill;
        button.shadowBlur = 6.f;
        button.shadowOffset = {0.f, -10.f};
        button.shadowColor = {0.f, 0.f, 0.f, 0.35f};
        s["Button"] = button;
        UiShape circle;
        circle.kind = UiShape::Kind::Circle;
        s["Circle"] = circle;
        UiShape ring = circle;
        ring.ringWidth = 14.f;
        s["Ring"] = ring;
        return s;
    }();
    return shapes;
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Whether two frames' quads draw the same pixels to within a small fraction of one: lengths and places
// may differ by rounding, colours and kinds not at all. A group that is drawn at its own size while it
// grows gets its quads from a different map every frame, equal only to the last bits.
bool NearlySameQuad(const Vertex* a, const Vertex* b) {
    constexpr float kPixelSlack = 1.f / 64.f;
    const auto near = [](float x, float y) { return std::abs(x - y) <= kPixelSlack + 1e-6f * std::abs(x); };
    for (int i = 0; i < kVerticesPerQuad; ++i) {
        const Vertex& p = a[i];
        const Vertex& q = b[i];
        if (std::memcmp(p.color, q.color, 4) != 0 || std::memcmp(p.outline, q.outline, 4) != 0 ||
            p.mode != q.mode)
            return false;
        const float pf[] = {p.x, p.y, p.u, p.v, p.halfWidth, p.halfHeight, p.radius, p.ring, p.edge,
                            p.clip[0], p.clip[1], p.clip[2], p.clip[3], p.cut[0], p.cut[1], p.cut[2], p.cut[3]};
        const float qf[] = {q.x, q.y, q.u, q.v, q.halfWidth, q.halfHeight, q.radius, q.ring, q.edge,
                            q.clip[0], q.clip[1], q.clip[2], q.clip[3], q.cut[0], q.cut[1], q.cut[2], q.cut[3]};
        for (std::size_t f = 0; f < std::size(pf); ++f)
            if (!near(pf[f], qf[f])) return false;
    }
    return true;
}

// The map that takes a group grown by `scale` about `pivot` (window pixels) back to its own size.
Affine2 Unscaling(Vector2 pivot, float scale) {
    const float k = 1.f / scale;
    return {k, 0.f, 0.f, k, pivot.x - k * pivot.x, pivot.y - k * pivot.y};
}

// A clip or cut-out rectangle taken through such a map (which keeps it upright); the unbounded sides of
// a clip stay unbounded and an empty cut-out stays empty.
void MapClipRect(const Affine2& m, float r[4]) {
    if (r[2] < r[0]) return;
    for (int i = 0; i < 4; i += 2) {
        if (std::abs(r[i]) < kFar) r[i] = m.a * r[i] + m.tx;
        if (std::abs(r[i + 1]) < kFar) r[i + 1] = m.d * r[i + 1] + m.ty;
    }
}

// A texture of the window's size and a framebuffer drawing into it, left bound; false when the driver
// cannot draw into it (the names are still made, for the caller to free).
bool MakeLayerTarget(int width, int height, GLuint& texture, GLuint& framebuffer) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// A kept layer's texture of the window's size and a framebuffer drawing into it.
struct LayerTarget {
    GLuint framebuffer = 0, texture = 0;
    bool valid = false;   // holds exactly what its record says
    bool failed = false;  // the driver could not draw into one: not tried again
    // Made when there is none, left bound; false when it cannot be had, telling `warning` if given.
    bool Make(int width, int height, const char* warning) {
        if (failed) return false;
        if (framebuffer) return true;
        if (!MakeLayerTarget(width, height, texture, framebuffer)) {
            if (warning) Log::Warning(warning);
            Release();
            failed = true;
            return false;
        }
        valid = false;
        return true;
    }
    void Release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) glDeleteTextures(1, &texture);
        framebuffer = texture = 0;
        valid = false;
    }
};

}  // namespace

struct UiRenderer::Impl {
    bool softShadows = true;
    FontAtlas* fonts = nullptr;
    // Shapes and shadows, and glyphs: one program for both would fetch from the atlas for every pixel of
    // every panel (a software renderer runs both sides of a branch).
    GlProgram shapeProgram, glyphProgram;
    GLint shapeScreenLocation = -1, glyphScreenLocation = -1;
    // Runs of quads drawn by the same program, in drawing order, with their bounds in pixels.
    struct Batch {
        GLint first = 0;
        GLsizei count = 0;
        bool glyphs = false;
        QuadBounds bounds{};
    };
    std::vector<Batch> batches;
    GLuint vao = 0, vbo = 0, atlasTexture = 0;
    std::size_t bufferBytes = 0;
    bool atlasAllocated = false;
    bool ready = false;

    std::vector<Vertex> vertices;
    std::vector<Canvas*> canvases;

    // The interface is drawn into a layer of the window's size that is kept from frame to frame: only
    // the regions where shapes changed are drawn again, and the layer is laid over each frame. Most
    // frames change a counter or nothing at all, so a software renderer shades a few pixels instead of
    // every panel, text and shadow again. The layer always holds exactly the shapes of `drawn`.
    GlProgram layerProgram;
    GLint layerScreenLocation = -1;
    LayerTarget layer;
    GLuint layerVao = 0, layerVbo = 0;
    int layerWidth = 0, layerHeight = 0;
    std::vector<Vertex> drawn;
    UiDamage damage;
    // Under it, a second kept layer holds the quads before the first one that changed, while the same
    // quads stay unchanged from frame to frame: a changed region of the layer then starts from a copy of
    // the base and draws only the quads from there on, so a panel fading over a shop draws itself and
    // not every card under it. The base always holds exactly the shapes of `baseDrawn`.
    LayerTarget base;
    std::vector<Vertex> baseDrawn;
    UiDamage baseDamage;
    // The first quad that changed on the last frame; a split is only moved where it stays put.
    std::size_t lastFirstChange = 0;
    // A group drawn at part opacity is drawn as a whole: its shapes go at full opacity into a fading
    // layer, kept like the others, and that is laid over the frame at the group's opacity. While a panel
    // fades in or out, only its opacity changes, so no pixel of any layer is drawn again: the fade costs
    // one layer laid over its own area a frame, where drawing shape by shape would draw the panel and
    // everything under it anew. Shapes overlapping inside the group show as one picture fading (a
    // shade does not show through the label on it). Groups that overlap each other (a window opening
    // over a bar that fades out, under one that fades in) go into fading layers of their own and are
    // laid in their order. A group is drawn shape by shape instead where a shape drawn after it, not in
    // a group, overlaps it (the layers could not keep that order), where a group inside it ignores its
    // parents, where more groups overlap than there are fading layers, or when a layer cannot be had.
    //
    // A group that grows or shrinks as it fades (a window opening) goes into its layer at its own size
    // and is laid over the frame grown: the picture stays the same through the opening, where drawn at
    // each frame's size every shape of it would be drawn again every frame. It is drawn at its size
    // instead where its picture at its own size would not fit in the window.
    struct Span {
        const GameObject* object = nullptr;
        std::size_t begin = 0, end = 0;  // its quads
        float alpha = 1.f;
        bool broken = false;  // holds a group that ignores its parents
        QuadBounds bounds{};  // of its quads, where they show on the window
        PixelRect area{};     // laid over
        // Its growth about the pivot (window pixels); at 1 the picture is laid as it is.
        float scale = 1.f;
        Vector2 pivot{};
        QuadBounds picture{};  // of its quads in the fading layer
        int layer = 0;         // the fading layer it is drawn in
    };
    std::vector<Span> spans;
    // The groups drawn shape by shape this frame, and the growing ones drawn at their size. Found again
    // each frame, so that a frame looks the same whatever came before it (the visit is cheap next to the
    // drawing).
    std::vector<const GameObject*> refused, unscaled;
    // While the visit is inside a growing group: the map from the window to the group at its own size.
    bool spanScaled = false, growAllowed = false;
    Affine2 spanMap{};
    std::vector<Vertex> spanScratch;
    bool inSpan = false, spanBroken = false, spansAllowed = true;
    // The leading quads of `vertices` that the main layer draws; the groups' quads follow them.
    std::size_t mainQuads = 0;
    GlProgram fadeProgram, scaledFadeProgram;
    GLint fadeScreenLocation = -1, fadeOpacityLocation = -1;
    GLint scaledScreenLocation = -1, scaledOpacityLocation = -1, scaledUnscaleLocation = -1,
          scaledPictureLocation = -1;
    // Pixels of the kept layers drawn again on the last frame.
    long long keptPixelsDrawn = 0;
    struct FadeLayer {
        LayerTarget target;
        // It always holds the shapes of `drawn`, to within a small fraction of a pixel.
        std::vector<Vertex> drawn;
        UiDamage damage;
        // Its groups' quads this frame, from `first` (on) to `end` (excluded).
        std::size_t first = 0, end = 0;
    };
    static constexpr int kFadeLayers = 3;
    std::array<FadeLayer, kFadeLayers> fades;
    // The groups' areas in the stream: it is sent again only when they move, as a software renderer
    // waits for the last frame's drawing to finish before it writes a buffer that drawing reads.
    std::vector<PixelRect> streamedAreas;
    std::vector<std::uint8_t> tiles;
    // Triangles over the tiles of the main layer that hold shapes, x y pairs, then six vertices over
    // each group's area.
    std::vector<float> cover;
    std::size_t coverBytes = 0;
    // The stream's last six vertices cover the window.
    GLint screenFirst = 0;
    // A still view and the interface's main layer over it (not the groups at part opacity), as they were
    // laid over the window on the last frame: the view's texture and revision it was made from. Valid only
    // while the frames go through RenderOverStillView; any other frame leaves it stale.
    LayerTarget picture;
    unsigned pictureView = 0;
    std::uint64_t pictureRevision = 0;
    GLsizei coverVertices = 0;
    struct TextEntry {
        TextLayout layout;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<const Text*, TextEntry> texts;
    std::uint64_t frame = 0;
    // Prepare ran for the coming Render, at this size; the layer could not be made, so Render draws the
    // shapes straight over the frame.
    bool prepared = false, direct = false;
    int preparedWidth = 0, preparedHeight = 0;

    void Visit(const GameObject& object, float groupAlpha, const Clip& clip);
    // The map of a shape's rectangle to the window, or inside a growing group to the group at its size.
    Affine2 ToScreen(const RectTransform& rt) const {
        return spanScaled ? spanMap * rt.localToScreen() : rt.localToScreen();
    }
    // The frame's quads from the canvases, with the groups that are drawn as a whole.
    void VisitCanvases();
    // Visits again, without them, until no group drawn as a whole is overlapped by a later shape that is in
    // no group, and each has a fading layer.
    void ResolveSpans();
    // Whether a quad after the span shares a pixel with its bounds.
    bool Overlapped(const Span& span) const;
    // Whether a growing group's picture at its own size lies in the window.
    bool PictureFits(const Span& span) const;
    // Bounds in a growing group's picture, where they show on the window.
    static QuadBounds Grown(const Span& span, const QuadBounds& picture);
    QuadBounds SpanBounds(const Span& span) const;
    // Moves the groups' quads behind the main layer's and finds the area each is laid over.
    void GatherSpans(int width, int height);
    // Makes the fading layers the groups are drawn in if needed; false when one cannot be had.
    bool PrepareFades(int width, int height);
    // Puts each group in the first fading layer where it overlaps no earlier group; false when one
    // fits in none.
    bool AssignLayers();
    // Lays each group's area of its fading layer over the current framebuffer at the group's opacity, in
    // their order.
    void LayGroups(int width, int height);
    void Draw(const Graphic& graphic, const RectTransform& rt, float alpha, const Clip& clip);
    // `fill` is the image whose fill settings apply, if it is filled.
    void DrawIcon(const std::vector<UiIconPart>& icon, const Color& tint, const RectTransform& rt,
                  float alpha, const Clip& clip);
    void DrawShape(const UiShape& shape, const Color& color, const Image* fill, const Affine2& m, Rect r,
                   float alpha, const Clip& clip);
    void DrawShape(const UiShape& shape, const Color& color, const Image* fill, const RectTransform& rt,
                   float alpha, const Clip& clip);
    void DrawText(const Text& text, const RectTransform& rt, float alpha, const Clip& clip);
    // A quad over `area` (local units) of a shape centred at `center`; shape sizes in pixels.
    void Quad(const Affine2& m, const Rect& area, Vector2 center, Vector2 pixelScale, const Vertex& base);
    // Adds the quad of these corners (in order round it) to the frame's, unless it is wholly out of
    // sight.
    void Emit(const Vertex (&v)[4]);
    // Sends new glyphs up; true when the atlas changed.
    bool UploadAtlas();
    void UploadVertices();
    // One pass over the frame's quads: the batches, and the tiles of the layer that hold a shape.
    void IndexQuads(int width, int height);
    // The batches, or with `within` only those that reach into it; of those, the quads numbered from
    // `firstQuad` (on) to `endQuad` (excluded).
    void DrawVertices(int width, int height, const PixelRect* within, std::size_t firstQuad = 0,
                      std::size_t endQuad = SIZE_MAX);
    // Direct drawing over the frame, when the layer cannot be made.
    void RenderDirect(int width, int height);
    // Keeps the layer's size; false when no layer can be had.
    bool PrepareLayer(int width, int height);
    // The damage from the quads of `from` to the `now` quads at `quads`: every quad that differs, left
    // or arrived. Returns the number of leading quads that are the same.
    std::size_t Diff(const std::vector<Vertex>& from, const Vertex* quads, std::size_t now,
                     UiDamage& into) const;
    // The same for the fading layer, where quads that draw nearly the same pixels count as the same, and
    // `kept` becomes the quads the layer now holds: the ones kept, and the ones to be drawn again.
    void DiffNear(std::vector<Vertex>& kept, const Vertex* quads, std::size_t now, UiDamage& into) const;
    // How many leading quads the layer's changed regions take from the base this frame (0: none), with
    // the base brought up to date for them.
    std::size_t UpdateBase(int width, int height, std::size_t firstChange);
    // Clears each of the rectangles of `regions`, or copies the base into it, and draws the quads from
    // `firstQuad` to `endQuad` in it.
    void Redraw(GLuint framebuffer, const UiDamage& regions, int width, int height, std::size_t firstQuad,
                std::size_t endQuad, bool overBase);
    // All three layers, as for a new size.
    void ReleaseLayer();
};

UiRenderer::UiRenderer(FontAtlas* fonts) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.fonts = fonts ? fonts : &FontAtlas::Shared();
    std::string error;
    if (!s.shapeProgram.Build({Shaders::kVersion, kUiVertex}, {Shaders::kVersion, kUiFragment}, &error) ||
        !s.glyphProgram.Build({Shaders::kVersion, kUiVertex},
                              {Shaders::kVersion, "#define GLYPH\n", kUiFragment}, &error)) {
        Log::Error(FormatText("user interface shaders: {0}", {error}));
        return;
    }
    s.shapeScreenLocation = s.shapeProgram.Uniform("uScreen");
    s.glyphScreenLocation = s.glyphProgram.Uniform("uScreen");
    s.glyphProgram.Use();
    glUniform1i(s.glyphProgram.Uniform("uAtlas"), 0);
    glUseProgram(0);
    s.batches.reserve(256);

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    auto attribute = [](GLuint index, GLint count, GLenum type, bool normalized, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalized ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, false, offsetof(Vertex, x));
    attribute(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attribute(3, 4, GL_FLOAT, false, offsetof(Vertex, halfWidth));
    attribute(4, 2, GL_FLOAT, false, offsetof(Vertex, mode));
    attribute(5, 4, GL_FLOAT, false, offsetof(Vertex, clip));
    attribute(6, 4, GL_FLOAT, false, offsetof(Vertex, cut));
    attribute(7, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, outline));
    glBindVertexArray(0);

    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (s.layerProgram.Build({Shaders::kVersion, kLayerVertex},
                             {Shaders::kVersion, Shaders::kPixelCopyFragment}, &error)) {
        s.layerScreenLocation = s.layerProgram.Uniform("uScreen");
        s.layerProgram.Use();
        glUniform1i(s.layerProgram.Uniform("uSource"), 0);
        glUseProgram(0);
        glGenVertexArrays(1, &s.layerVao);
        glGenBuffers(1, &s.layerVbo);
        glBindVertexArray(s.layerVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.layerVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    } else {
        Log::Warning(FormatText("user interface layer shaders: {0}; drawing it whole every frame", {error}));
        s.layer.failed = true;
    }
    if (!s.layer.failed &&
        s.fadeProgram.Build({Shaders::kVersion, kLayerVertex},
                            {Shaders::kVersion, "#define OPACITY\n", Shaders::kPixelCopyFragment}, &error)) {
        s.fadeScreenLocation = s.fadeProgram.Uniform("uScreen");
        s.fadeOpacityLocation = s.fadeProgram.Uniform("uOpacity");
        s.fadeProgram.Use();
        glUniform1i(s.fadeProgram.Uniform("uSource"), 0);
        glUseProgram(0);
    } else if (!s.layer.failed) {
        Log::Warning(
            FormatText("user interface fading layer shaders: {0}; fading groups shape by shape", {error}));
        s.fades[0].target.failed = true;
    }
    if (!s.fades[0].target.failed && !s.layer.failed &&
        s.scaledFadeProgram.Build({Shaders::kVersion, kLayerVertex}, {Shaders::kVersion, kScaledFadeFragment},
                                  &error)) {
        s.scaledScreenLocation = s.scaledFadeProgram.Uniform("uScreen");
        s.scaledOpacityLocation = s.scaledFadeProgram.Uniform("uOpacity");
        s.scaledUnscaleLocation = s.scaledFadeProgram.Uniform("uUnscale");
        s.scaledPictureLocation = s.scaledFadeProgram.Uniform("uPicture");
        s.scaledFadeProgram.Use();
        glUniform1i(s.scaledFadeProgram.Uniform("uSource"), 0);
        glUseProgram(0);
        s.growAllowed = true;
    } else if (!s.fades[0].target.failed && !s.layer.failed) {
        Log::Warning(FormatText("user interface growing layer shaders: {0}; growing groups drawn at their size",
                                {error}));
    }

    s.vertices.reserve(6 * 2048);
    s.drawn.reserve(6 * 2048);
    for (Impl::FadeLayer& f : s.fades) f.drawn.reserve(6 * 256);
    s.spanScratch.reserve(6 * 256);
    s.spans.reserve(8);
    s.refused.reserve(8);
    s.streamedAreas.reserve(8);
    s.canvases.reserve(16);
    s.texts.reserve(256);
    s.ready = true;
}

UiRenderer::~UiRenderer() {
    Impl& s = *impl_;
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.atlasTexture) glDeleteTextures(1, &s.atlasTexture);
    s.ReleaseLayer();
    if (s.layerVao) glDeleteVertexArrays(1, &s.layerVao);
    if (s.layerVbo) glDeleteBuffers(1, &s.layerVbo);
}

void UiRenderer::SetSoftShadows(bool soft) {
    impl_->softShadows = soft;
}

bool UiRenderer::ready() const {
    return impl_->ready;
}

std::size_t UiRenderer::vertexCount() const {
    return impl_->vertices.size();
}

long long UiRenderer::keptPixelsDrawn() const {
    return impl_->keptPixelsDrawn;
}

static std::unordered_map<std::string, std::vector<UiIconPart>>& Icons() {
    static std::unordered_map<std::string, std::vector<UiIconPart>> icons;
    return icons;
}

static const std::vector<UiIconPart>* IconFor(const std::string& sprite) {
    const auto& icons = Icons();
    if (icons.empty()) return nullptr;
    auto it = icons.find(sprite);
    return it != icons.end() ? &it->second : nullptr;
}

void UiRenderer::DefineIcon(const std::string& sprite, std::vector<UiIconPart> parts) {
    Icons()[sprite] = std::move(parts);
}

void UiRenderer::DefineShape(const std::string& sprite, const UiShape& shape) {
    Shapes()[sprite] = shape;
}

const UiShape& UiRenderer::ShapeFor(const std::string& sprite) {
    const auto& shapes = Shapes();
    auto it = shapes.find(sprite);
    return it != shapes.end() ? it->second : shapes.at("Rounded");
}

void UiRenderer::Impl::Quad(const Affine2& m, const Rect& area, Vector2 center, Vector2 pixelScale,
                            const Vertex& base) {
    const Vector2 corners[4] = {
        {area.x, area.y}, {area.xMax(), area.y}, {area.xMax(), area.yMax()}, {area.x, area.yMax()}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = base;
        const Vector2 p = m.Apply(corners[i]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].u = (corners[i].x - center.x) * pixelScale.x;
        v[i].v = (corners[i].y - center.y) * pixelScale.y;
    }
    Emit(v);
}

void UiRenderer::Impl::Emit(const Vertex (&v)[4]) {
    // A quad wholly off the window or outside its clip shades no pixel (the shop's other pages of cards
    // lie beside the window, clipped): it is left out, so it is neither compared nor sent each frame.
    const QuadBounds b = BoundsOf(v, 4);
    // Inside a growing group the window is not the edge: the group at its own size may reach past it
    // where the grown one does not, and is then drawn at its size (the quads tell).
    const float* clip = v[0].clip;
    constexpr float kMargin = 1.f;
    const float left = spanScaled ? -kFar : 0.f, bottom = left;
    const float right = spanScaled ? kFar : static_cast<float>(preparedWidth);
    const float top = spanScaled ? kFar : static_cast<float>(preparedHeight);
    if (b.x1 < std::max(clip[0], left) - kMargin || b.y1 < std::max(clip[1], bottom) - kMargin ||
        b.x0 > std::min(clip[2], right) + kMargin || b.y0 > std::min(clip[3], top) + kMargin)
        return;
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(v[i]);
}

void UiRenderer::Impl::DrawShape(const UiShape& shape, const Color& color, const Image* fill,
                                 const RectTransform& rt, float alpha, const Clip& clip) {
    DrawShape(shape, color, fill, ToScreen(rt), rt.layoutRect(), alpha, clip);
}

void UiRenderer::Impl::DrawIcon(const std::vector<UiIconPart>& icon, const Color& tint,
                                const RectTransform& rt, float alpha, const Clip& clip) {
    const Rect r = rt.layoutRect();
    // Parts keep their proportions: the icon's unit square is fitted, centred, into the rectangle.
    const float side = std::min(r.width, r.height);
    const Vector2 origin{r.center().x - side * 0.5f, r.center().y - side * 0.5f};
    const Affine2 toScreen = ToScreen(rt);
    for (const UiIconPart& part : icon) {
        const Rect area{origin.x + part.area.x * side, origin.y + part.area.y * side, part.area.width * side,
                        part.area.height * side};
        const Color c{part.color.r * tint.r, part.color.g * tint.g, part.color.b * tint.b,
                      part.color.a * tint.a};
        if (part.rotation == 0.f) {
            DrawShape(ShapeFor(part.shape), c, nullptr, toScreen, area, alpha, clip);
            continue;
        }
        // Turned about its own centre: the local map gets a rotation there before the screen map.
        const float radians = part.rotation * 3.14159265f / 180.f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const Vector2 p = area.center();
        const Affine2 turn{cs, sn, -sn, cs, p.x - cs * p.x + sn * p.y, p.y - sn * p.x - cs * p.y};
        DrawShape(ShapeFor(part.shape), c, nullptr, toScreen * turn, area, alpha, clip);
    }
}

void UiRenderer::Impl::DrawShape(const UiShape& shape, const Color& color, const Image* fill,
                                 const Affine2& m, Rect r, float alpha, const Clip& clip) {
    if (r.width <= 0.f || r.height <= 0.f) return;
    const Vector2 scale{Length(m.a, m.b), Length(m.c, m.d)};
    const float unit = std::min(scale.x, scale.y);
    if (shape.kind == UiShape::Kind::Circle) {
        const float side = std::min(r.width, r.height);
        const Vector2 c = r.center();
        r = {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
    }
    Vertex base{};
    std::copy(clip.clip, clip.clip + 4, base.clip);
    std::copy(clip.cut, clip.cut + 4, base.cut);
    base.halfWidth = r.width * 0.5f * scale.x;
    base.halfHeight = r.height * 0.5f * scale.y;
    base.radius = shape.kind == UiShape::Kind::Circle ? kFar : shape.cornerRadius * unit;
    const Vector2 center = r.center();

    if (shape.shadowBlur > 0.f && shape.shadowColor.a > 0.f) {
        Vertex shadow = base;
        shadow.mode = kShadow;
        // A flat shadow keeps the panel lifted off the scene at a fraction of a wide blur's pixels.
        const float blur = softShadows ? shape.shadowBlur : std::min(shape.shadowBlur, 2.f);
        shadow.edge = blur * unit;
        PackColor(shape.shadowColor, alpha, shadow.color);
        const float grow = blur;
        const Vector2 at = center + shape.shadowOffset;
        const Rect area{r.x + shape.shadowOffset.x - grow, r.y + shape.shadowOffset.y - grow,
                        r.width + grow * 2.f, r.height + grow * 2.f};
        // Under an opaque body only a band of the shadow shows: the part the body covers is left out
        // (inside the body's straight edges, a pixel in from its antialiased rim), and the pixels are
        // the same. A see-through, ringed or partly filled body lets the whole shadow through.
        const bool opaque = shape.kind == UiShape::Kind::RoundedRect && shape.ringWidth <= 0.f && !fill &&
                            color.a * alpha >= 1.f;
        const float inset = std::min(shape.cornerRadius, std::min(r.width, r.height) * 0.5f) + 2.f / unit;
        const float hx0 = std::max(r.x + inset, area.x), hx1 = std::min(r.xMax() - inset, area.xMax());
        const float hy0 = std::max(r.y + inset, area.y), hy1 = std::min(r.yMax() - inset, area.yMax());
        if (opaque && unit > 0.f && hx1 > hx0 && hy1 > hy0) {
            Quad(m, {area.x, area.y, area.width, hy0 - area.y}, at, scale, shadow);
            Quad(m, {area.x, hy1, area.width, area.yMax() - hy1}, at, scale, shadow);
            Quad(m, {area.x, hy0, hx0 - area.x, hy1 - hy0}, at, scale, shadow);
            Quad(m, {hx1, hy0, area.xMax() - hx1, hy1 - hy0}, at, scale, shadow);
        } else {
            Quad(m, area, at, scale, shadow);
        }
    }
    Vertex body = base;
    body.mode = kShape;
    body.ring = shape.ringWidth * unit;
    body.edge = shape.outlineWidth * unit;
    PackColor(color, alpha, body.color);
    PackColor(shape.outlineColor, alpha, body.outline);
    Rect area = r;
    bool fillLeft = false, fillRight = false;
    if (fill) {
        // Horizontal fill: the shape is cut straight at the fill's edge, from the origin side.
        const float amount = std::clamp(fill->fillAmount, 0.f, 1.f);
        if (amount <= 0.f) return;
        area.width = r.width * amount;
        if (fill->fillOrigin == 1) area.x = r.xMax() - area.width;
        fillLeft = amount < 1.f && fill->fillOrigin != 1;
        fillRight = amount < 1.f && fill->fillOrigin == 1;
    }
    // Sliced and simple look the same here: the distance function keeps corners round however the
    // rectangle is stretched. A pixel of margin leaves room for the antialiased edge.
    const float mx = 1.f / std::max(scale.x, 1e-4f), my = 1.f / std::max(scale.y, 1e-4f);
    area.x -= fillRight ? 0.f : mx;
    area.width += (fillLeft || fillRight ? 1.f : 2.f) * mx;
    area.y -= my;
    area.height += 2.f * my;
    Quad(m, area, center, scale, body);
}

void UiRenderer::Impl::DrawText(const Text& text, const RectTransform& rt, float alpha, const Clip& clip) {
    if (text.text.empty()) return;
    auto it = texts.find(&text);
    if (it == texts.end()) it = texts.emplace(&text, TextEntry{TextLayout(*fonts), 0}).first;
    TextEntry& entry = it->second;
    entry.lastFrame = frame;
    TextStyle style;
    style.fontSize = text.fontSize;
    style.alignment = text.alignment;
    style.richText = text.richText;
    style.color = text.color;
    // A label without a width is one line that overflows rather than a column of letters.
    style.wrap = text.wrap && rt.layoutRect().width > 0.f;
    style.bold = text.bold;
    style.autoSize = text.autoSize;
    style.minSize = text.minFontSize;
    style.maxSize = text.maxFontSize;
    style.lineSpacing = text.lineSpacing;
    entry.layout.Layout(text.text, style, rt.layoutRect());

    const Affine2 m = ToScreen(rt);
    Vertex base{};
    std::copy(clip.clip, clip.clip + 4, base.clip);
    std::copy(clip.cut, clip.cut + 4, base.cut);
    base.mode = kGlyph;
    for (const GlyphQuad& q : entry.layout.quads()) {
        const Vector2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
        const Vector2 uvs[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = base;
            const Vector2 p = m.Apply(corners[i]);
            v[i].x = p.x;
            v[i].y = p.y;
            v[i].u = uvs[i].x;
            v[i].v = uvs[i].y;
            PackColor(q.color, alpha, v[i].color);
        }
        Emit(v);
    }
}

void UiRenderer::Impl::Draw(const Graphic& graphic, const RectTransform& rt, float alpha, const Clip& clip) {
    if (auto* image = dynamic_cast<const Image*>(&graphic)) {
        if (const std::vector<UiIconPart>* icon = IconFor(image->sprite)) {
            DrawIcon(*icon, image->color, rt, alpha, clip);
            return;
        }
        DrawShape(ShapeFor(image->sprite), image->color, image->type == Image::Type::Filled ? image : nullptr,
                  rt, alpha, clip);
    } else if (auto* text = dynamic_cast<const Text*>(&graphic)) {
        DrawText(*text, rt, alpha, clip);
    } else if (graphic.color.a > 0.f) {
        // A bare graphic is a flat rectangle of its colour.
        DrawShape(ShapeFor(""), graphic.color, nullptr, rt, alpha, clip);
    }
}

void UiRenderer::Impl::Visit(const GameObject& object, float groupAlpha, const Clip& from) {
    if (!object.activeSelf()) return;
    // Groups here multiply into the alpha from above, unless one of them ignores its parents.
    float own = 1.f;
    bool ignoreParents = false, grouped = false;
    const Mask* mask = nullptr;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            own *= g->alpha;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
            grouped = true;
        } else if (auto* mk = dynamic_cast<const Mask*>(c.get())) {
            mask = mk;
        }
    }
    float alpha = ignoreParents ? own : groupAlpha * own;
    // Inside a group drawn as a whole, alphas are relative to it; one ignoring it cannot be expressed so.
    if (inSpan && ignoreParents) spanBroken = true;
    const bool opensSpan = !inSpan && spansAllowed && grouped && alpha > 0.f && alpha < 1.f &&
                           std::find(refused.begin(), refused.end(), &object) == refused.end();
    const float spanAlpha = alpha;
    const std::size_t spanBegin = vertices.size() / kVerticesPerQuad;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    Clip inherited = from;
    float spanScale = 1.f;
    Vector2 spanPivot{};
    if (opensSpan) {
        inSpan = true;
        spanBroken = false;
        alpha = 1.f;
        // Grown evenly about its pivot (a window opening or closing): drawn at its own size.
        const Vector3& grown = object.transform().localScale();
        if (growAllowed && rt && grown.x == grown.y && grown.x > 0.05f && std::abs(grown.x - 1.f) > 1e-4f &&
            std::find(unscaled.begin(), unscaled.end(), &object) == unscaled.end()) {
            spanScale = grown.x;
            spanPivot = rt->localToScreen().Apply({0.f, 0.f});
            spanMap = Unscaling(spanPivot, spanScale);
            spanScaled = true;
            MapClipRect(spanMap, inherited.clip);
            MapClipRect(spanMap, inherited.cut);
        }
    }
    if (rt && alpha > 0.f) {
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled() || (mask && !mask->showMaskGraphic)) continue;
            Draw(*g, *rt, alpha, inherited);
        }
    }
    if (alpha <= 0.f) return;
    Clip clip = inherited;
    if (mask && rt) {
        Rect s = rt->ScreenRect();
        if (spanScaled) {
            const Vector2 p = spanMap.Apply(s.position());
            s = {p.x, p.y, s.width * spanMap.a, s.height * spanMap.d};
        }
        if (mask->inverted) {
            clip.cut[0] = s.x;
            clip.cut[1] = s.y;
            clip.cut[2] = s.xMax();
            clip.cut[3] = s.yMax();
        } else {
            clip.clip[0] = std::max(clip.clip[0], s.x);
            clip.clip[1] = std::max(clip.clip[1], s.y);
            clip.clip[2] = std::min(clip.clip[2], s.xMax());
            clip.clip[3] = std::min(clip.clip[3], s.yMax());
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Visit(*object.GetChild(i), alpha, clip);
    if (opensSpan) {
        inSpan = false;
        spanScaled = false;
        const std::size_t spanEnd = vertices.size() / kVerticesPerQuad;
        if (spanEnd > spanBegin)
            spans.push_back(
                {&object, spanBegin, spanEnd, spanAlpha, spanBroken, {}, {}, spanScale, spanPivot, {}});
    }
}

void UiRenderer::Impl::VisitCanvases() {
    vertices.clear();
    spans.clear();
    inSpan = spanScaled = false;
    for (Canvas* c : canvases) Visit(*c->gameObject(), 1.f, Clip{});
}

QuadBounds UiRenderer::Impl::SpanBounds(const Span& span) const {
    QuadBounds area = BoundsOf(vertices.data() + span.begin * kVerticesPerQuad);
    for (std::size_t q = span.begin + 1; q < span.end; ++q) {
        const QuadBounds b = BoundsOf(vertices.data() + q * kVerticesPerQuad);
        area = {std::min(area.x0, b.x0), std::min(area.y0, b.y0), std::max(area.x1, b.x1),
                std::max(area.y1, b.y1)};
    }
    return area;
}

bool UiRenderer::Impl::Overlapped(const Span& span) const {
    const QuadBounds& area = span.bounds;
    // A pixel is shaded by a quad only where its centre lies inside it, antialiased edges included, so
    // quads that only touch share no pixel (a button's shadow ending where the shop begins).
    // A later group is laid after it, from a layer of its own where they overlap: only shapes that are
    // in no group have to keep out.
    const std::size_t quads = vertices.size() / kVerticesPerQuad;
    const Span* later = &span + 1;
    const Span* last = spans.data() + spans.size();
    for (std::size_t q = span.end; q < quads; ++q) {
        while (later != last && q >= later->end) ++later;
        if (later != last && q >= later->begin) {
            q = later->end - 1;
            continue;
        }
        const QuadBounds b = BoundsOf(vertices.data() + q * kVerticesPerQuad);
        if (b.x1 > area.x0 && b.x0 < area.x1 && b.y1 > area.y0 && b.y0 < area.y1) return true;
    }
    return false;
}

QuadBounds UiRenderer::Impl::Grown(const Span& span, const QuadBounds& p) {
    const float s = span.scale;
    const Vector2 c = span.pivot;
    return {c.x + (p.x0 - c.x) * s, c.y + (p.y0 - c.y) * s, c.x + (p.x1 - c.x) * s, c.y + (p.y1 - c.y) * s};
}

bool UiRenderer::Impl::PictureFits(const Span& span) const {
    // A shape's quad reaches a pixel or two past what it shades, for its antialiased edge.
    constexpr float kSlack = 2.f;
    const QuadBounds& p = span.picture;
    return p.x0 >= -kSlack && p.y0 >= -kSlack && p.x1 <= static_cast<float>(preparedWidth) + kSlack &&
           p.y1 <= static_cast<float>(preparedHeight) + kSlack;
}

bool UiRenderer::Impl::AssignLayers() {
    // Room between two groups' pictures in one layer: each is laid over its bounds and a pixel more,
    // and a grown one is filtered a pixel further.
    constexpr float kRoom = 3.f;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Span& span = spans[i];
        const QuadBounds& p = span.picture;
        span.layer = -1;
        for (int layer = 0; layer < kFadeLayers && span.layer < 0; ++layer) {
            bool clear = true;
            for (std::size_t j = 0; j < i && clear; ++j) {
                const QuadBounds& o = spans[j].picture;
                clear = spans[j].layer != layer || !(o.x1 + kRoom > p.x0 && o.x0 - kRoom < p.x1 &&
                                                     o.y1 + kRoom > p.y0 && o.y0 - kRoom < p.y1);
            }
            if (clear) span.layer = layer;
        }
        if (span.layer < 0) {
            refused.push_back(span.object);
            return false;
        }
    }
    return true;
}

void UiRenderer::Impl::ResolveSpans() {
    while (!spans.empty()) {
        const std::size_t before = refused.size() + unscaled.size();
        for (Span& span : spans) {
            span.picture = SpanBounds(span);
            span.bounds = span.scale != 1.f ? Grown(span, span.picture) : span.picture;
        }
        for (Span& span : spans) {
            if (span.broken || Overlapped(span))
                refused.push_back(span.object);
            else if (span.scale != 1.f && !PictureFits(span))
                unscaled.push_back(span.object);
        }
        if (refused.size() + unscaled.size() == before && AssignLayers()) return;
        VisitCanvases();
    }
}

void UiRenderer::Impl::GatherSpans(int width, int height) {
    const std::size_t quads = vertices.size() / kVerticesPerQuad;
    for (FadeLayer& f : fades) f.first = f.end = 0;
    if (spans.empty()) {
        mainQuads = quads;
        return;
    }
    // The quads of the main layer keep their order; the groups' follow in theirs, those of each fading
    // layer together.
    spanScratch.clear();
    std::size_t out = 0, in = 0;
    const auto keep = [&](std::size_t from, std::size_t to) {
        if (from != out)
            std::memmove(vertices.data() + out * kVerticesPerQuad, vertices.data() + from * kVerticesPerQuad,
                         (to - from) * kVerticesPerQuad * sizeof(Vertex));
        out += to - from;
    };
    for (int layer = 0; layer < kFadeLayers; ++layer)
        for (const Span& span : spans)
            if (span.layer == layer)
                spanScratch.insert(
                    spanScratch.end(),
                    vertices.begin() + static_cast<std::ptrdiff_t>(span.begin * kVerticesPerQuad),
                    vertices.begin() + static_cast<std::ptrdiff_t>(span.end * kVerticesPerQuad));
    for (const Span& span : spans) {
        keep(in, span.begin);
        in = span.end;
    }
    keep(in, quads);
    mainQuads = out;
    vertices.resize(out * kVerticesPerQuad);
    vertices.insert(vertices.end(), spanScratch.begin(), spanScratch.end());
    std::size_t at = mainQuads;
    for (int layer = 0; layer < kFadeLayers; ++layer) {
        FadeLayer& f = fades[static_cast<std::size_t>(layer)];
        f.first = f.end = at;
        for (Span& span : spans) {
            if (span.layer != layer) continue;
            const std::size_t count = span.end - span.begin;
            span.begin = at;
            span.end = at + count;
            at += count;
        }
        f.end = at;
    }
    for (Span& span : spans) {
        // A growing group is laid over its picture's place as well as its own: the same area through the
        // opening, so the stream is not sent again each frame.
        QuadBounds b = span.bounds;
        if (span.scale != 1.f)
            b = {std::min(b.x0, span.picture.x0), std::min(b.y0, span.picture.y0),
                 std::max(b.x1, span.picture.x1), std::max(b.y1, span.picture.y1)};
        span.area = {std::clamp(static_cast<int>(std::floor(b.x0)) - 1, 0, width),
                     std::clamp(static_cast<int>(std::floor(b.y0)) - 1, 0, height),
                     std::clamp(static_cast<int>(std::ceil(b.x1)) + 1, 0, width),
                     std::clamp(static_cast<int>(std::ceil(b.y1)) + 1, 0, height)};
    }
}

bool UiRenderer::Impl::UploadAtlas() {
    // The whole atlas goes up once; after that only the rows new glyphs were written to.
    int first = 0, count = 0;
    const bool changed = fonts->TakeChangedRows(first, count);
    if (atlasAllocated && !changed) return false;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!atlasAllocated) {
        // Made empty, then given the rows glyphs have reached (and the one under them, which their
        // filtering touches): the rest is never sampled, so its storage is never written.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
        const int rows = std::min(fonts->usedRows() + 1, FontAtlas::kHeight);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kWidth, rows, GL_RED, GL_UNSIGNED_BYTE,
                        fonts->pixels().data());
        atlasAllocated = true;
    } else {
        count = std::min(count + 1, FontAtlas::kHeight - first);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kWidth, count, GL_RED, GL_UNSIGNED_BYTE,
                        fonts->pixels().data() + static_cast<std::size_t>(first) * FontAtlas::kWidth);
    }
    return true;
}

void UiRenderer::Impl::UploadVertices() {
    Stream(vbo, bufferBytes, vertices.data(), vertices.size() * sizeof(Vertex));
}

void UiRenderer::Impl::IndexQuads(int width, int height) {
    batches.clear();
    const int columns = (width + kCoverTile - 1) / kCoverTile, rows = (height + kCoverTile - 1) / kCoverTile;
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (std::size_t q = 0; q + kVerticesPerQuad <= vertices.size(); q += kVerticesPerQuad) {
        const Vertex* v = vertices.data() + q;
        const QuadBounds qb = BoundsOf(v);
        const bool glyphs = v[0].mode == static_cast<float>(kGlyph);
        if (batches.empty() || batches.back().glyphs != glyphs)
            batches.push_back({static_cast<GLint>(q), 0, glyphs, qb});
        Batch& b = batches.back();
        b.count += kVerticesPerQuad;
        b.bounds = {std::min(b.bounds.x0, qb.x0), std::min(b.bounds.y0, qb.y0), std::max(b.bounds.x1, qb.x1),
                    std::max(b.bounds.y1, qb.y1)};

        // Only the main layer's quads are laid over from it.
        if (q >= mainQuads * kVerticesPerQuad ||
            !(qb.x1 >= 0.f && qb.y1 >= 0.f && qb.x0 < static_cast<float>(width) &&
              qb.y0 < static_cast<float>(height)))
            continue;
        const int c0 = std::max(0, static_cast<int>(std::floor(qb.x0 - 1.f)) / kCoverTile);
        const int r0 = std::max(0, static_cast<int>(std::floor(qb.y0 - 1.f)) / kCoverTile);
        const int c1 = std::min(columns - 1, static_cast<int>(std::ceil(qb.x1 + 1.f)) / kCoverTile);
        const int r1 = std::min(rows - 1, static_cast<int>(std::ceil(qb.y1 + 1.f)) / kCoverTile);
        for (int r = r0; r <= r1; ++r)
            std::memset(tiles.data() + static_cast<std::size_t>(r) * columns + c0, 1,
                        static_cast<std::size_t>(c1 - c0 + 1));
    }
    // One strip of two triangles for each run of covered tiles in a row.
    cover.clear();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            if (!tiles[static_cast<std::size_t>(r) * columns + c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && tiles[static_cast<std::size_t>(r) * columns + c]) ++c;
            const float x0 = static_cast<float>(start * kCoverTile);
            const float x1 = static_cast<float>(std::min(c * kCoverTile, width));
            const float y0 = static_cast<float>(r * kCoverTile);
            const float y1 = static_cast<float>(std::min((r + 1) * kCoverTile, height));
            for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) cover.push_back(v);
        }
    }
    coverVertices = static_cast<GLsizei>(cover.size() / 2);
}

void UiRenderer::Impl::DrawVertices(int width, int height, const PixelRect* within, std::size_t firstQuad,
                                    std::size_t endQuad) {
    const std::size_t quads = vertices.size() / kVerticesPerQuad;
    const auto from = static_cast<GLint>(std::min(firstQuad, quads) * kVerticesPerQuad);
    const auto to = static_cast<GLint>(std::min(endQuad, quads) * kVerticesPerQuad);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    shapeProgram.Use();
    glUniform2f(shapeScreenLocation, w, h);
    glyphProgram.Use();
    glUniform2f(glyphScreenLocation, w, h);
    glBindVertexArray(vao);
    int used = -1;
    for (const Batch& b : batches) {
        // One pixel of slack: the damage is widened the same way.
        const QuadBounds& q = b.bounds;
        if (within &&
            (q.x1 + 1.f < static_cast<float>(within->x0) || q.x0 - 1.f > static_cast<float>(within->x1) ||
             q.y1 + 1.f < static_cast<float>(within->y0) || q.y0 - 1.f > static_cast<float>(within->y1)))
            continue;
        const GLint first = std::max(b.first, from), end = std::min(b.first + b.count, to);
        if (first >= end) continue;
        if (used != static_cast<int>(b.glyphs)) {
            (b.glyphs ? glyphProgram : shapeProgram).Use();
            used = static_cast<int>(b.glyphs);
        }
        glDrawArrays(GL_TRIANGLES, first, end - first);
    }
}

void UiRenderer::Impl::ReleaseLayer() {
    layer.Release();
    layerWidth = layerHeight = 0;
    base.Release();
    for (FadeLayer& f : fades) f.target.Release();
    picture.Release();
}

bool UiRenderer::Impl::PrepareLayer(int width, int height) {
    if (layer.failed) return false;
    if (width == layerWidth && height == layerHeight && layer.framebuffer) return true;
    ReleaseLayer();
    if (!layer.Make(width, height, "user interface: no layer framebuffer; drawing it whole every frame")) {
        ReleaseLayer();
        return false;
    }
    layerWidth = width;
    layerHeight = height;
    return true;
}

bool UiRenderer::Impl::PrepareFades(int width, int height) {
    for (const Span& span : spans) {
        LayerTarget& fade = fades[static_cast<std::size_t>(span.layer)].target;
        const bool made = fade.framebuffer != 0;
        if (!fade.Make(width, height, "user interface: no fading layer framebuffer; fading groups shape by shape"))
            return false;
        if (made) continue;
        // A growing group's picture is sampled between its pixels; laid as it is, it is read pixel by pixel.
        glBindTexture(GL_TEXTURE_2D, fade.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return true;
}

std::size_t UiRenderer::Impl::Diff(const std::vector<Vertex>& from, const Vertex* quads, std::size_t now,
                                   UiDamage& into) const {
    const std::size_t before = from.size() / kVerticesPerQuad;
    if (before == now && std::memcmp(from.data(), quads, now * kVerticesPerQuad * sizeof(Vertex)) == 0)
        return now;
    // A quad at the same place in both lists that is the same is covered by the same shapes in the same
    // order on both frames, wherever no changed quad lies; every other quad's pixels are drawn again.
    const std::size_t common = std::min(before, now);
    std::size_t same = common;
    for (std::size_t i = 0; i < common; ++i) {
        const Vertex* a = from.data() + i * kVerticesPerQuad;
        const Vertex* b = quads + i * kVerticesPerQuad;
        if (std::memcmp(a, b, kVerticesPerQuad * sizeof(Vertex)) == 0) continue;
        same = std::min(same, i);
        AddQuad(into, a);
        AddQuad(into, b);
    }
    for (std::size_t i = common; i < before; ++i) AddQuad(into, from.data() + i * kVerticesPerQuad);
    for (std::size_t i = common; i < now; ++i) AddQuad(into, quads + i * kVerticesPerQuad);
    return same;
}

void UiRenderer::Impl::DiffNear(std::vector<Vertex>& kept, const Vertex* quads, std::size_t now,
                                UiDamage& into) const {
    const std::size_t before = kept.size() / kVerticesPerQuad;
    const std::size_t common = std::min(before, now);
    for (std::size_t i = 0; i < common; ++i) {
        Vertex* a = kept.data() + i * kVerticesPerQuad;
        const Vertex* b = quads + i * kVerticesPerQuad;
        if (std::memcmp(a, b, kVerticesPerQuad * sizeof(Vertex)) == 0 || NearlySameQuad(a, b)) continue;
        AddQuad(into, a);
        AddQuad(into, b);
        std::copy_n(b, kVerticesPerQuad, a);
    }
    for (std::size_t i = common; i < before; ++i) AddQuad(into, kept.data() + i * kVerticesPerQuad);
    kept.resize(common * kVerticesPerQuad);
    for (std::size_t i = common; i < now; ++i) AddQuad(into, quads + i * kVerticesPerQuad);
    kept.insert(kept.end(), quads + common * kVerticesPerQuad, quads + now * kVerticesPerQuad);
}

std::size_t UiRenderer::Impl::UpdateBase(int width, int height, std::size_t firstChange) {
    const std::size_t held = baseDrawn.size() / kVerticesPerQuad;
    std::size_t split = 0;
    if (firstChange > 0 && firstChange == lastFirstChange)
        split = firstChange;  // the same quads changed twice: keep what lies under them
    else if (base.valid && held > 0 && held <= firstChange)
        split = held;  // the base still lies under what changed
    lastFirstChange = firstChange;
    // Only slower without it: every changed region is drawn from nothing.
    if (split == 0 || !base.Make(width, height, nullptr)) return 0;
    baseDamage.Begin(width, height);
    if (!base.valid) {
        baseDamage.AddScreen();
    } else {
        const std::size_t same = Diff(baseDrawn, vertices.data(), split, baseDamage);
        if (held == split && same == split) return split;  // the base holds exactly these quads already
    }
    if (!baseDamage.empty()) Redraw(base.framebuffer, baseDamage, width, height, 0, split, false);
    baseDrawn.assign(vertices.begin(),
                     vertices.begin() + static_cast<std::ptrdiff_t>(split * kVerticesPerQuad));
    base.valid = true;
    return split;
}

void UiRenderer::Impl::Redraw(GLuint framebuffer, const UiDamage& regions, int width, int height,
                              std::size_t firstQuad, std::size_t endQuad, bool overBase) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (const PixelRect& r : regions.rects()) {
        keptPixelsDrawn += r.area();
        glScissor(r.x0, r.y0, r.width(), r.height());
        if (overBase) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, base.framebuffer);
            glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        } else {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (firstQuad < endQuad) DrawVertices(width, height, &r, firstQuad, endQuad);
    }
}

void UiRenderer::Impl::RenderDirect(int width, int height) {
    layer.valid = false;
    UploadAtlas();
    if (vertices.empty()) return;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UploadVertices();
    IndexQuads(width, height);
    DrawVertices(width, height, nullptr);
}

namespace {

// The state the interface draws in, set for the scope and put back as it was found.
class UiDrawState {
public:
    explicit UiDrawState(int width, int height) {
        depth_ = glIsEnabled(GL_DEPTH_TEST);
        cull_ = glIsEnabled(GL_CULL_FACE);
        blend_ = glIsEnabled(GL_BLEND);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox_);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor_);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
    }
    ~UiDrawState() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
        glBindVertexArray(0);
        glUseProgram(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
        glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
        if (depth_) glEnable(GL_DEPTH_TEST);
        if (cull_) glEnable(GL_CULL_FACE);
        if (!blend_) glDisable(GL_BLEND);
        if (scissor_) glEnable(GL_SCISSOR_TEST);
    }
    UiDrawState(const UiDrawState&) = delete;
    UiDrawState& operator=(const UiDrawState&) = delete;
    // The framebuffer drawn into when the scope began.
    GLuint drawFramebuffer() const { return static_cast<GLuint>(drawFramebuffer_); }

private:
    bool depth_, cull_, blend_, scissor_;
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, scissorBox_[4] = {0, 0, 0, 0};
    GLfloat clearColor_[4] = {0.f, 0.f, 0.f, 0.f};
};

}  // namespace

void UiRenderer::Prepare(int width, int height) {
    Impl& s = *impl_;
    s.vertices.clear();
    s.spans.clear();
    s.mainQuads = 0;
    s.keptPixelsDrawn = 0;
    s.prepared = true;
    s.preparedWidth = width;
    s.preparedHeight = height;
    s.direct = false;
    if (!s.ready || width <= 0 || height <= 0) return;
    ++s.frame;

    s.canvases.clear();
    for (Canvas* c : Canvas::Enabled())
        if (c->isActiveAndEnabled() && !c->IsNested() && c->gameObject()) s.canvases.push_back(c);
    // Insertion sort: stable, in place (the library's stable sort takes a buffer each call), and there are
    // only a few canvases.
    for (std::size_t i = 1; i < s.canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && s.canvases[j - 1]->sortingOrder > s.canvases[j]->sortingOrder; --j)
            std::swap(s.canvases[j - 1], s.canvases[j]);
    s.refused.clear();
    s.unscaled.clear();
    s.spansAllowed = !s.layer.failed && !s.fades[0].target.failed;
    s.VisitCanvases();
    s.ResolveSpans();

    if (s.frame % kSweepEveryFrames == 0)
        std::erase_if(s.texts,
                      [&s](const auto& e) { return s.frame - e.second.lastFrame > kSweepEveryFrames; });
    // An empty frame still clears what the layer held.
    if (s.vertices.empty() && !s.layer.valid) return;

    UiDrawState state(width, height);
    const bool layer = s.PrepareLayer(width, height);
    if (!layer || (!s.spans.empty() && !s.PrepareFades(width, height))) {
        // Every group shape by shape again, at its opacity.
        s.spansAllowed = false;
        s.VisitCanvases();
    }
    if (!layer) {
        s.direct = true;  // drawn straight over the frame in Render
        return;
    }
    s.GatherSpans(width, height);
    const bool atlasChanged = s.UploadAtlas();
    s.damage.Begin(width, height);
    std::size_t firstChange = 0;
    if (!s.layer.valid || atlasChanged) {
        s.damage.AddScreen();
        s.base.valid = false;
    } else {
        firstChange = s.Diff(s.drawn, s.vertices.data(), s.mainQuads, s.damage);
    }
    // A fading layer that no group uses this frame keeps what it holds until one does.
    bool fadesChanged = false;
    for (Impl::FadeLayer& f : s.fades) {
        if (atlasChanged) f.target.valid = false;
        f.damage.Begin(width, height);
        if (f.first == f.end) continue;
        const Vertex* from = s.vertices.data() + f.first * kVerticesPerQuad;
        if (!f.target.valid) {
            f.damage.AddScreen();
            f.drawn.assign(from, from + (f.end - f.first) * kVerticesPerQuad);
        } else {
            s.DiffNear(f.drawn, from, f.end - f.first, f.damage);
        }
        fadesChanged = fadesChanged || !f.damage.empty();
    }
    if (!s.damage.empty() || fadesChanged) {
        // The changed regions are cleared and every shape drawn again inside them; blending onto
        // transparent black leaves each pixel's colour multiplied by its coverage.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        s.IndexQuads(width, height);
        if (!s.vertices.empty()) s.UploadVertices();
        if (!s.damage.empty()) {
            const std::size_t split = s.UpdateBase(width, height, firstChange);
            s.Redraw(s.layer.framebuffer, s.damage, width, height, split, s.mainQuads, split > 0);
            s.drawn.assign(s.vertices.begin(),
                           s.vertices.begin() + static_cast<std::ptrdiff_t>(s.mainQuads * kVerticesPerQuad));
            s.layer.valid = true;
        }
        for (Impl::FadeLayer& f : s.fades) {
            if (f.damage.empty()) continue;
            s.Redraw(f.target.framebuffer, f.damage, width, height, f.first, f.end, false);
            f.target.valid = true;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The groups' areas follow the main layer's tiles in the stream, for as long as there are any.
    const bool areasMoved =
        s.spans.size() != s.streamedAreas.size() ||
        !std::equal(s.spans.begin(), s.spans.end(), s.streamedAreas.begin(),
                    [](const Impl::Span& span, const PixelRect& area) { return span.area == area; });
    if (!s.damage.empty() || areasMoved) {
        s.cover.resize(static_cast<std::size_t>(s.coverVertices) * 2);
        for (const Impl::Span& span : s.spans) {
            const auto x0 = static_cast<float>(span.area.x0), y0 = static_cast<float>(span.area.y0);
            const auto x1 = static_cast<float>(span.area.x1), y1 = static_cast<float>(span.area.y1);
            for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) s.cover.push_back(v);
        }
        s.screenFirst = static_cast<GLint>(s.cover.size() / 2);
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        for (float v : {0.f, 0.f, w, 0.f, w, h, 0.f, 0.f, w, h, 0.f, h}) s.cover.push_back(v);
        Stream(s.layerVbo, s.coverBytes, s.cover.data(), s.cover.size() * sizeof(float));
        s.streamedAreas.clear();
        for (const Impl::Span& span : s.spans) s.streamedAreas.push_back(span.area);
    }
}

bool UiRenderer::RenderOverStillView(unsigned view, std::uint64_t revision, int width, int height) {
    Impl& s = *impl_;
    if (!s.prepared || s.preparedWidth != width || s.preparedHeight != height) Prepare(width, height);
    // Groups at part opacity need no check: Prepare leaves none without a fading layer that holds them.
    if (view == 0 || !s.ready || s.direct || !s.layer.valid || width <= 0 || height <= 0 ||
        s.picture.failed) {
        s.picture.valid = false;
        return false;
    }
    UiDrawState state(width, height);
    if (!s.picture.Make(width, height,
                        "user interface: no picture framebuffer; a still screen is laid "
                        "over the window in two passes"))
        return false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(s.layerVao);
    s.layerProgram.Use();
    glUniform2f(s.layerScreenLocation, static_cast<float>(width), static_cast<float>(height));
    const bool whole = !s.picture.valid || s.pictureView != view || s.pictureRevision != revision;
    if (whole || !s.damage.empty()) {
        // As ShowView and Render would lay them over the window: the view copied, the layer blended.
        const auto lay = [&s, view] {
            glDisable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, view);
            glDrawArrays(GL_TRIANGLES, s.screenFirst, kVerticesPerQuad);
            if (s.coverVertices == 0) return;
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, s.layer.texture);
            glDrawArrays(GL_TRIANGLES, 0, s.coverVertices);
        };
        glBindFramebuffer(GL_FRAMEBUFFER, s.picture.framebuffer);
        if (whole) {
            s.keptPixelsDrawn += static_cast<long long>(width) * height;
            lay();
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& r : s.damage.rects()) {
                s.keptPixelsDrawn += r.area();
                glScissor(r.x0, r.y0, r.width(), r.height());
                lay();
            }
            glDisable(GL_SCISSOR_TEST);
        }
        s.picture.valid = true;
        s.pictureView = view;
        s.pictureRevision = revision;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, state.drawFramebuffer());
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, s.picture.texture);
    glDrawArrays(GL_TRIANGLES, s.screenFirst, kVerticesPerQuad);
    s.prepared = false;
    s.LayGroups(width, height);
    return true;
}

void UiRenderer::Render(int width, int height) {
    Impl& s = *impl_;
    if (!s.prepared || s.preparedWidth != width || s.preparedHeight != height) Prepare(width, height);
    s.prepared = false;
    s.picture.valid = false;
    if (!s.ready || width <= 0 || height <= 0) return;
    if (s.direct) {
        UiDrawState state(width, height);
        s.RenderDirect(width, height);
        return;
    }
    if (!s.layer.valid || (s.coverVertices == 0 && s.spans.empty())) return;
    UiDrawState state(width, height);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(s.layerVao);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (s.coverVertices > 0) {
        glBindTexture(GL_TEXTURE_2D, s.layer.texture);
        s.layerProgram.Use();
        glUniform2f(s.layerScreenLocation, w, h);
        glDrawArrays(GL_TRIANGLES, 0, s.coverVertices);
    }
    s.LayGroups(width, height);
}

void UiRenderer::Impl::LayGroups(int width, int height) {
    if (spans.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(layerVao);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    int used = -1;  // 0: laid as it is, 1: grown
    GLint first = coverVertices;
    for (const Span& span : spans) {
        if (span.area.area() > 0) {
            const bool grown = span.scale != 1.f;
            if (used != static_cast<int>(grown)) {
                (grown ? scaledFadeProgram : fadeProgram).Use();
                glUniform2f(grown ? scaledScreenLocation : fadeScreenLocation, w, h);
                used = static_cast<int>(grown);
            }
            if (grown) {
                glUniform3f(scaledUnscaleLocation, span.pivot.x, span.pivot.y, 1.f / span.scale);
                glUniform4f(scaledPictureLocation, span.picture.x0, span.picture.y0, span.picture.x1,
                            span.picture.y1);
            }
            glUniform1f(grown ? scaledOpacityLocation : fadeOpacityLocation, span.alpha);
            glBindTexture(GL_TEXTURE_2D, fades[static_cast<std::size_t>(span.layer)].target.texture);
            glDrawArrays(GL_TRIANGLES, first, kVerticesPerQuad);
        }
        first += kVerticesPerQuad;
    }
}

}  // namespace Engine
