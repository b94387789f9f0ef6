// The forward renderer: sky gradient, opaque meshes, then blended meshes, sprites, particles and trails
// from far to near. Everything drawn comes from the render lists; nothing walks the scene graph.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSweepEveryFrames = 600;

struct StreamVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

float LinearChannel(float c) {
    return std::pow(std::max(c, 0.f), 2.2f);
}

void SetLinear(GLint location, const Color& c, float scale = 1.f) {
    glUniform3f(location, LinearChannel(c.r) * scale, LinearChannel(c.g) * scale, LinearChannel(c.b) * scale);
}

void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

void SetVector(GLint location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

Matrix4x4 LocalToWorld(const Transform& t) {
    Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// A renderer's material, or the plain one where it has none.
const Material& MaterialOf(const MeshRenderer& r) {
    static const Material kPlain;
    return r.material ? *r.material : kPlain;
}

// Grows the box from `lo` to `hi` to hold `p`.
void Widen(Vector3& lo, Vector3& hi, const Vector3& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// Only the open scenes are drawn: the active one and the one that survives loads.
bool InOpenScene(const Component& c) {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) return true;
    const GameObject* go = c.gameObject();
    if (!go) return false;
    const Scene* s = go->scene();
    return s == scenes->GetActiveScene() || s == &scenes->DontDestroyOnLoadScene();
}

void ApplyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

class OpenGLRenderer final : public Renderer {
public:
    OpenGLRenderer();
    ~OpenGLRenderer() override;
    bool ready() const { return ready_; }

    void DrawView(const Camera& camera, int width, int height) override;
    void ShowView(int width, int height) override;
    KeptView StillView(int width, int height) const override;
    void Clear(int width, int height) override;
    void RenderOverUi(const Camera& camera, int width, int height) override;
    void SetQuality(const RenderQuality& quality) override { quality_ = quality; }
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) override;

private:
    // What one frame sees from the camera.
    struct View {
        Matrix4x4 viewProjection;
        Matrix4x4 worldToCamera;
        Vector3 eye, right, up, forward;
        float tanX = 1.f, tanY = 1.f, nearPlane = 0.3f, farPlane = 1000.f;
    };
    struct Surface {
        Color color = Color::White();
        GLuint texture = 0;  // none: the plain-colour shader
        float rim = 0.f, specular = 0.f, emission = 0.f;
        bool unlit = false;
        bool doubleSided = false;
        float saturation = 1.f;
    };
    enum class Kind { Mesh, Sprite, Particles, Trail };
    struct Blended {
        float depth = 0.f;
        Kind kind = Kind::Mesh;
        const void* item = nullptr;
        GLint first = 0;  // stream vertices
        GLsizei count = 0;
        BlendMode blend = BlendMode::Alpha;
        Matrix4x4 model = Matrix4x4::Identity();  // meshes and sprites
        std::uint32_t order = 0;                  // place in the gathered list
    };

    bool Build();
    View MakeView(const Camera& camera) const;
    bool Visible(const View& view, const Matrix4x4& model, const Bounds& bounds) const;
    // Whether a world-space box from `lo` to `hi` may show in the view (as Visible).
    bool InSight(const View& view, const Vector3& lo, const Vector3& hi) const;
    void SetFrameUniforms(const View& view);
    void DrawSky(const View& view);
    // Lists what a pass draws: the mesh renderers of the scene's pass (overUi false) or of the one over
    // the user interface, and with `sceneEffects` the sprites, particles and trails of the scene.
    void Gather(const View& view, bool overUi, bool sceneEffects);
    // The depth and blending opaque objects are drawn with, and one of them.
    struct OpaqueDraw;
    void BeginOpaque();
    void DrawOpaque(const OpaqueDraw& d);
    void DrawOpaque();
    // Only the opaque draws of `baseExtras_`, over the kept objects.
    void DrawOpaqueExtras();
    // Whether the kept objects and sky lie under this frame's record: the same view, light and settings,
    // and every kept object among this frame's, unmoved and in the same order. The frame's other opaque
    // objects go into baseExtras_.
    bool BaseUnder();
    void DrawBlended();
    // After a view drawn offscreen (`drawnAgain`) or left as it was: leaves it for ShowView and binds the
    // caller's framebuffer again.
    void FinishOffscreen(int width, int height, bool drawnAgain);
    // Writes into record_ everything the scene's pass draws from: the target, the view, the light and
    // settings, and each draw in order. Two equal records draw the same pixels.
    void RecordScene(const View& view, const int (&layout)[8]);
    template <class T>
    void Note(const T& value);
    // Sets the state every pass starts from and the frame's uniforms.
    void BeginPass(const View& view);
    // Leaves the state as a later pass (the UI) expects to find it.
    void EndPass();
    void DrawMesh(const GpuMesh& gpu, const Matrix4x4& model, const Surface& surface);
    void StreamParticles(const View& view, const ParticleSystem& system);
    void StreamTrail(const View& view, const TrailRenderer& trail);
    void UploadStream();

    bool ready_ = false;
    GlResources resources_;
    GlProgram skyProgram_, streamProgram_;
    // The mesh shader without a texture (0) and with one (1).
    struct MeshProgram {
        GlProgram program;
        GLint model, normalMatrix, viewProjection, color, surface, toLight, lightColor, ambient, skyTint,
            cameraPosition, fog, fogColor, texture, saturation;
    };
    MeshProgram meshes_[2];
    // The texture a material asks for, or none (0) when it has no valid one.
    GLuint TextureOf(const std::shared_ptr<Texture>& texture);
    // How a mesh renderer's material is drawn; the plain material where it has none.
    Surface SurfaceOf(const MeshRenderer& renderer);
    // The mesh a renderer draws at this quality: its coarse form where the quality asks for that and it
    // has one.
    const std::shared_ptr<const Mesh>& MeshOf(const MeshRenderer& r) const {
        return quality_.coarseMeshes && r.coarseMesh ? r.coarseMesh : r.mesh;
    }
    struct {
        GLint right, up, forward, tanHalf, top, horizon, bottom, sunDirection, sunColor, brightness;
    } sky_{};
    struct {
        GLint viewProjection, cameraPosition, fog, fogColor, texture, shape, additive;
    } stream_{};
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0, quadEbo_ = 0;
    std::size_t streamCapacity_ = 0;  // vertices the GPU buffer holds
    std::size_t quadCapacity_ = 0;    // quads the index buffer covers
    std::shared_ptr<const Mesh> spriteQuad_;

    std::vector<StreamVertex> streamVertices_;
    std::vector<Blended> blended_;
    struct OpaqueDraw {
        float depth;
        MeshRenderer* renderer;
        Matrix4x4 model;
    };
    std::vector<OpaqueDraw> opaque_;
    std::vector<Vector3> trailPositions_;
    std::vector<float> trailAges_;
    std::vector<std::uint8_t> rowScratch_;
    // The scene pass of this frame and of the last one drawn into the offscreen target; where they are
    // equal, the target still holds this frame's picture and is only copied again. The meshes and
    // textures of the last record are held so that none of them can be freed and another take its address.
    std::vector<std::uint8_t> record_, drawnRecord_;
    std::vector<std::shared_ptr<const void>> held_, drawnHeld_;
    bool offscreenHoldsRecord_ = false;
    // Where each record's opaque part (the target, view, light, settings and opaque objects) ends, and
    // where this frame's opaque objects begin; each takes the same number of bytes.
    std::size_t opaqueBytes_ = 0, drawnOpaqueBytes_ = 0, opaqueHeaderBytes_ = 0;
    // The objects and the sky of the last frame drawn, without the blended things over them, kept once
    // they were still for two frames: while only the effects move (fireworks over a still course), a
    // frame starts from a copy of them and draws only the effects. Single-sampled targets only.
    // An object that appears over them (a part dropped onto the board, landing) is drawn over the copy
    // too, until the objects have been still for two frames and are kept again with it.
    OffscreenTarget base_;
    bool baseHoldsRecord_ = false;  // base_ holds the objects and sky of baseRecord_
    std::vector<std::uint8_t> baseRecord_;
    std::vector<std::shared_ptr<const void>> baseHeld_;
    std::size_t baseHeaderBytes_ = 0;
    std::vector<std::size_t> baseExtras_;

    GLint framebuffer_ = 0;
    // The offscreen view waiting for ShowView, and whether it was drawn since it was last shown.
    bool viewToShow_ = false, viewDrawnAgain_ = false;
    RenderQuality quality_;
    OffscreenTarget offscreen_;
    bool rendered_ = false;
    std::uint64_t frames_ = 0;
};

OpenGLRenderer::OpenGLRenderer() {
    streamVertices_.reserve(4096);
    blended_.reserve(256);
    opaque_.reserve(1024);
    baseExtras_.reserve(1024);
    record_.reserve(64 * 1024);
    drawnRecord_.reserve(64 * 1024);
    held_.reserve(256);
    drawnHeld_.reserve(256);
    trailPositions_.reserve(256);
    trailAges_.reserve(256);
    spriteQuad_ = Meshes::Quad();
    ready_ = Build();
}

OpenGLRenderer::~OpenGLRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
    if (quadEbo_) glDeleteBuffers(1, &quadEbo_);
}

bool OpenGLRenderer::Build() {
    std::string error;
    using namespace Shaders;
    const char* const textured = "#define TEXTURED\n";
    if (!meshes_[0].program.Build({kVersion, kCommon, kMeshVertex}, {kVersion, kCommon, kMeshFragment},
                                  &error) ||
        !meshes_[1].program.Build({kVersion, textured, kCommon, kMeshVertex},
                                  {kVersion, textured, kCommon, kMeshFragment}, &error) ||
        !skyProgram_.Build({kVersion, kSkyVertex}, {kVersion, kSkyFragment}, &error) ||
        !streamProgram_.Build({kVersion, kStreamVertex}, {kVersion, kCommon, kStreamFragment}, &error)) {
        Log::Error("Renderer: " + error);
        return false;
    }
    for (MeshProgram& mp : meshes_) {
        const GlProgram& m = mp.program;
        mp.model = m.Uniform("uModel");
        mp.normalMatrix = m.Uniform("uNormalMatrix");
        mp.viewProjection = m.Uniform("uViewProjection");
        mp.color = m.Uniform("uColor");
        mp.surface = m.Uniform("uSurface");
        mp.toLight = m.Uniform("uToLight");
        mp.lightColor = m.Uniform("uLightColor");
        mp.ambient = m.Uniform("uAmbient");
        mp.skyTint = m.Uniform("uSkyTint");
        mp.cameraPosition = m.Uniform("uCameraPosition");
        mp.fog = m.Uniform("uFog");
        mp.fogColor = m.Uniform("uFogColor");
        mp.texture = m.Uniform("uTexture");
        mp.saturation = m.Uniform("uSaturation");
    }
    const GlProgram& s = skyProgram_;
    sky_ = {s.Uniform("uRight"),     s.Uniform("uUp"),           s.Uniform("uForward"),
            s.Uniform("uTanHalf"),   s.Uniform("uTop"),          s.Uniform("uHorizon"),
            s.Uniform("uBottom"),    s.Uniform("uSunDirection"), s.Uniform("uSunColor"),
            s.Uniform("uBrightness")};
    const GlProgram& p = streamProgram_;
    stream_ = {p.Uniform("uViewProjection"), p.Uniform("uCameraPosition"), p.Uniform("uFog"),
               p.Uniform("uFogColor"),       p.Uniform("uTexture"),        p.Uniform("uShape"),
               p.Uniform("uAdditive")};

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &quadEbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(GlResources::kPosition);
    glVertexAttribPointer(GlResources::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, x)));
    glEnableVertexAttribArray(GlResources::kUv);
    glVertexAttribPointer(GlResources::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, u)));
    glEnableVertexAttribArray(GlResources::kColor);
    glVertexAttribPointer(GlResources::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

OpenGLRenderer::View OpenGLRenderer::MakeView(const Camera& camera) const {
    View v;
    const Transform* t = camera.transform();
    Vector3 eye = t ? t->position() : Vector3::Zero();
    Quaternion rotation = t ? t->rotation() : Quaternion::Identity();
    // The camera's own shape and field (its rectangle of the target, widened for a narrow one).
    float aspect = camera.aspect();
    v.nearPlane = camera.nearClipPlane;
    v.farPlane = camera.farClipPlane;
    v.worldToCamera = Matrix4x4::View(eye, rotation);
    v.viewProjection = camera.ProjectionMatrix() * v.worldToCamera;
    v.eye = eye;
    v.right = rotation * Vector3::Right();
    v.up = rotation * Vector3::Up();
    v.forward = rotation * Vector3::Forward();
    v.tanY = camera.TanHalfVerticalFov();
    v.tanX = v.tanY * aspect;
    return v;
}

// A bounding sphere against the view frustum, in camera space.
bool OpenGLRenderer::Visible(const View& view, const Matrix4x4& model, const Bounds& bounds) const {
    Vector3 centre = view.worldToCamera.MultiplyPoint3x4(model.MultiplyPoint3x4(bounds.center));
    float scale = 0.f;
    for (int c = 0; c < 3; ++c) {
        Vector3 axis{model.At(0, c), model.At(1, c), model.At(2, c)};
        scale = std::max(scale, axis.Magnitude());
    }
    const float r = bounds.extents.Magnitude() * scale;
    if (centre.z + r < view.nearPlane || centre.z - r > view.farPlane) return false;
    const float lx = std::sqrt(1.f + view.tanX * view.tanX), ly = std::sqrt(1.f + view.tanY * view.tanY);
    if ((std::fabs(centre.x) - centre.z * view.tanX) / lx > r) return false;
    if ((std::fabs(centre.y) - centre.z * view.tanY) / ly > r) return false;
    return true;
}

bool OpenGLRenderer::InSight(const View& view, const Vector3& lo, const Vector3& hi) const {
    return Visible(view, Matrix4x4::Identity(), Bounds::FromMinMax(lo, hi));
}

void OpenGLRenderer::SetFrameUniforms(const View& view) {
    const RenderSettings& rs = RenderSettings::Current();
    const Light* light = Light::Main();
    Vector3 toLight = light ? -light->direction() : Vector3{0.f, 1.f, 0.f};
    const float fogRange = std::max(rs.fogEnd - rs.fogStart, 1e-3f);

    for (const MeshProgram& mesh : meshes_) {
        mesh.program.Use();
        glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, view.viewProjection.m);
        SetVector(mesh.cameraPosition, view.eye);
        SetVector(mesh.toLight, toLight.Normalized());
        if (light) {
            SetLinear(mesh.lightColor, light->color, std::max(0.f, light->intensity));
            SetLinear(mesh.ambient, light->ambientColor);
        } else {
            // No sun: an even, bright light so nothing comes out black.
            glUniform3f(mesh.lightColor, 0.f, 0.f, 0.f);
            glUniform3f(mesh.ambient, 0.8f, 0.8f, 0.8f);
        }
        SetLinear(mesh.skyTint, rs.skyHorizon);
        glUniform4f(mesh.fog, rs.fogStart, 1.f / fogRange, rs.fog ? 1.f : 0.f, 0.f);
        SetColor3(mesh.fogColor, rs.fogColor);
        if (mesh.texture >= 0) glUniform1i(mesh.texture, 0);
    }

    streamProgram_.Use();
    glUniformMatrix4fv(stream_.viewProjection, 1, GL_FALSE, view.viewProjection.m);
    SetVector(stream_.cameraPosition, view.eye);
    glUniform4f(stream_.fog, rs.fogStart, 1.f / fogRange, rs.fog ? 1.f : 0.f, 0.f);
    SetColor3(stream_.fogColor, rs.fogColor);
    glUniform1i(stream_.texture, 0);

    skyProgram_.Use();
    SetVector(sky_.right, view.right);
    SetVector(sky_.up, view.up);
    SetVector(sky_.forward, view.forward);
    glUniform2f(sky_.tanHalf, view.tanX, view.tanY);
    glUniform1f(sky_.brightness, 1.f);
    SetColor3(sky_.top, rs.skyTop);
    SetColor3(sky_.horizon, rs.skyHorizon);
    SetColor3(sky_.bottom, rs.skyBottom);
    SetVector(sky_.sunDirection, toLight.Normalized());
    float sun = light ? std::clamp(light->intensity, 0.f, 1.5f) : 0.f;
    if (light)
        glUniform3f(sky_.sunColor, light->color.r * sun, light->color.g * sun, light->color.b * sun);
    else
        glUniform3f(sky_.sunColor, 0.f, 0.f, 0.f);
}

void OpenGLRenderer::DrawSky(const View&) {
    // Drawn after the opaque objects, at the far plane, only where nothing is: a software renderer
    // skips the covered pixels instead of shading the sky under the whole course.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram_.Use();
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint OpenGLRenderer::TextureOf(const std::shared_ptr<Texture>& texture) {
    return texture && texture->IsValid() ? resources_.Get(texture) : 0;
}

OpenGLRenderer::Surface OpenGLRenderer::SurfaceOf(const MeshRenderer& renderer) {
    const Material& m = MaterialOf(renderer);
    return {m.color, TextureOf(m.texture), m.rimStrength, m.specular, m.emission,
            m.unlit, m.doubleSided,        m.saturation};
}

void OpenGLRenderer::DrawMesh(const GpuMesh& gpu, const Matrix4x4& model, const Surface& surface) {
    float normal[9];
    model.NormalMatrix(normal);
    const MeshProgram& mesh = meshes_[surface.texture ? 1 : 0];
    mesh.program.Use();
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, normal);
    glUniform4f(mesh.color, surface.color.r, surface.color.g, surface.color.b, surface.color.a);
    glUniform4f(mesh.surface, surface.rim, surface.specular, surface.emission, surface.unlit ? 1.f : 0.f);
    glUniform1f(mesh.saturation, surface.saturation);
    if (surface.texture) glBindTexture(GL_TEXTURE_2D, surface.texture);
    if (surface.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // A mirrored object (one negative scale) turns its triangles' winding around: the front faces are
    // then the other way round.
    const float det = model.m[0] * (model.m[5] * model.m[10] - model.m[6] * model.m[9]) -
                      model.m[4] * (model.m[1] * model.m[10] - model.m[2] * model.m[9]) +
                      model.m[8] * (model.m[1] * model.m[6] - model.m[2] * model.m[5]);
    const bool mirrored = det < 0.f;
    if (mirrored) glFrontFace(GL_CCW);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(GL_CW);
}

void OpenGLRenderer::Gather(const View& view, bool overUi, bool sceneEffects) {
    opaque_.clear();
    blended_.clear();
    streamVertices_.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || r->overUi != overUi || !InOpenScene(*r)) continue;
        const Transform& t = *r->transform();
        Matrix4x4 model = LocalToWorld(t);
        const Bounds& bounds = MeshOf(*r)->bounds;
        if (!Visible(view, model, bounds)) continue;
        const Material& m = MaterialOf(*r);
        Vector3 centre = model.MultiplyPoint3x4(bounds.center);
        const float depth = Vector3::Dot(centre - view.eye, view.forward);
        if (m.blend != BlendMode::Opaque) {
            blended_.push_back({depth, Kind::Mesh, r, 0, 0, m.blend, model});
            continue;
        }
        opaque_.push_back({depth, r, model});
    }
    // Near to far: what is hidden behind a nearer object fails the depth test before it is shaded.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.depth < b.depth; });
    if (sceneEffects) {
        for (SpriteRenderer* s : SpriteRenderer::All()) {
            if (!InOpenScene(*s)) continue;
            // Out of sight, as a mesh is: the board's cells stay in the scene behind a run's camera.
            const Matrix4x4 model =
                LocalToWorld(*s->transform()) * Matrix4x4::Scale({s->size.x, s->size.y, 1.f});
            if (!Visible(view, model, spriteQuad_->bounds)) continue;
            Vector3 centre = s->transform()->position();
            blended_.push_back(
                {Vector3::Dot(centre - view.eye, view.forward), Kind::Sprite, s, 0, 0, s->blend, model});
        }
        for (ParticleSystem* p : ParticleSystem::All())
            if (InOpenScene(*p)) StreamParticles(view, *p);
        for (TrailRenderer* t : TrailRenderer::All())
            if (InOpenScene(*t)) StreamTrail(view, *t);
    }
    // Far to near, each over what lies behind it. Effects at the same depth (several on one object) keep
    // the order they were gathered in, so one coming into sight or leaving does not reorder the others.
    for (std::size_t i = 0; i < blended_.size(); ++i) blended_[i].order = static_cast<std::uint32_t>(i);
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
    });
}

void OpenGLRenderer::BeginOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void OpenGLRenderer::DrawOpaque(const OpaqueDraw& d) {
    const GpuMesh* gpu = resources_.Get(MeshOf(*d.renderer));
    if (gpu) DrawMesh(*gpu, d.model, SurfaceOf(*d.renderer));
}

void OpenGLRenderer::DrawOpaque() {
    BeginOpaque();
    for (const OpaqueDraw& d : opaque_) DrawOpaque(d);
}

void OpenGLRenderer::DrawOpaqueExtras() {
    BeginOpaque();
    for (std::size_t i : baseExtras_) DrawOpaque(opaque_[i]);
}

bool OpenGLRenderer::BaseUnder() {
    baseExtras_.clear();
    if (!baseHoldsRecord_ || baseHeaderBytes_ != opaqueHeaderBytes_ ||
        baseRecord_.size() < baseHeaderBytes_ ||
        !std::equal(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(opaqueHeaderBytes_),
                    baseRecord_.begin()))
        return false;
    const std::size_t count = opaque_.size();
    if (count == 0) return baseRecord_.size() == baseHeaderBytes_;
    const std::size_t entry = (opaqueBytes_ - opaqueHeaderBytes_) / count;
    const std::size_t kept = (baseRecord_.size() - baseHeaderBytes_) / entry;
    if (kept > count) return false;
    // Front to back in both: an object that did not move keeps its place among the others.
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto* mine = record_.data() + opaqueHeaderBytes_ + i * entry;
        if (k < kept && std::memcmp(mine, baseRecord_.data() + baseHeaderBytes_ + k * entry, entry) == 0)
            ++k;
        else
            baseExtras_.push_back(i);
    }
    return k == kept;
}

void OpenGLRenderer::StreamParticles(const View& view, const ParticleSystem& system) {
    auto particles = system.particles();
    if (particles.empty()) return;
    const bool local = system.simulationSpace == SimulationSpace::Local;
    const Transform& t = *system.transform();
    Matrix4x4 toWorld = local ? LocalToWorld(t) : Matrix4x4::Identity();
    const GLint first = static_cast<GLint>(streamVertices_.size());
    Vector3 lo = Vector3::One() * std::numeric_limits<float>::max(), hi = -lo;
    for (const Particle& p : particles) {
        Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        float half = system.CurrentSize(p) * 0.5f;
        if (half <= 0.f) continue;
        Color c = system.CurrentColor(p);
        std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
        Vector3 dx = view.right * half, dy = view.up * half;
        Vector3 corners[4] = {centre - dx - dy, centre + dx - dy, centre - dx + dy, centre + dx + dy};
        const float uvs[4][2] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}};
        for (int k = 0; k < 4; ++k) {
            streamVertices_.push_back(
                {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], r, g, b, a});
            Widen(lo, hi, corners[k]);
        }
    }
    const GLsizei quads = (static_cast<GLsizei>(streamVertices_.size()) - first) / 4;
    if (quads == 0) return;
    if (!InSight(view, lo, hi)) {
        streamVertices_.resize(static_cast<std::size_t>(first));
        return;
    }
    blended_.push_back({Vector3::Dot(t.position() - view.eye, view.forward), Kind::Particles, &system, first,
                        quads, system.blend});
}

void OpenGLRenderer::StreamTrail(const View& view, const TrailRenderer& trail) {
    trailPositions_.clear();
    trailAges_.clear();
    for (std::size_t i = 0; i < trail.positionCount(); ++i) {
        trailPositions_.push_back(trail.GetPosition(i));
        trailAges_.push_back(trail.GetAge(i));
    }
    // The ribbon reaches the object itself, not only its last recorded point.
    Vector3 head = trail.transform()->position();
    if (trail.emitting &&
        (trailPositions_.empty() || Vector3::Distance(head, trailPositions_.back()) > 1e-4f)) {
        trailPositions_.push_back(head);
        trailAges_.push_back(0.f);
    }
    const std::size_t n = trailPositions_.size();
    if (n < 2) return;
    const float life = std::max(trail.time, 1e-4f);
    const GLint first = static_cast<GLint>(streamVertices_.size());
    Vector3 low = Vector3::One() * std::numeric_limits<float>::max(), high = -low;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = trailPositions_[i];
        Vector3 along = trailPositions_[std::min(i + 1, n - 1)] - trailPositions_[i > 0 ? i - 1 : 0];
        Vector3 side = Vector3::Cross(along, view.eye - p).Normalized();
        if (side.SqrMagnitude() < 0.5f) side = view.right;
        float age = std::clamp(trailAges_[i] / life, 0.f, 1.f);
        float half = (trail.startWidth + (trail.endWidth - trail.startWidth) * age) * 0.5f;
        Color c = Color::Lerp(trail.startColor, trail.endColor, age);
        std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
        Vector3 lo = p - side * half, hi = p + side * half;
        streamVertices_.push_back({lo.x, lo.y, lo.z, age, 0.f, r, g, b, a});
        streamVertices_.push_back({hi.x, hi.y, hi.z, age, 1.f, r, g, b, a});
        Widen(low, high, lo);
        Widen(low, high, hi);
    }
    if (!InSight(view, low, high)) {
        streamVertices_.resize(static_cast<std::size_t>(first));
        return;
    }
    blended_.push_back({Vector3::Dot(head - view.eye, view.forward), Kind::Trail, &trail, first,
                        static_cast<GLsizei>(n * 2), trail.blend});
}

void OpenGLRenderer::UploadStream() {
    if (streamVertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const std::size_t bytes = streamVertices_.size() * sizeof(StreamVertex);
    if (streamVertices_.size() > streamCapacity_)
        streamCapacity_ = std::max(streamVertices_.size(), streamCapacity_ * 2);
    // A fresh store each frame (orphaning), so the driver need not wait for the GPU to finish last frame's.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_ * sizeof(StreamVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), streamVertices_.data());

    std::size_t quads = 0;
    for (const Blended& b : blended_)
        if (b.kind == Kind::Particles) quads = std::max(quads, static_cast<std::size_t>(b.count));
    if (quads > quadCapacity_) {
        quadCapacity_ = std::max(quads, quadCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(quadCapacity_ * 6);
        for (std::uint32_t q = 0; q < quadCapacity_; ++q) {
            std::uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
        }
        glBindVertexArray(streamVao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
}

void OpenGLRenderer::DrawBlended() {
    if (blended_.empty()) return;
    UploadStream();

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (const Blended& b : blended_) {
        ApplyBlend(b.blend == BlendMode::Opaque ? BlendMode::Alpha : b.blend);
        switch (b.kind) {
            case Kind::Mesh: {
                auto* r = static_cast<const MeshRenderer*>(b.item);
                const GpuMesh* gpu = resources_.Get(MeshOf(*r));
                if (gpu) DrawMesh(*gpu, b.model, SurfaceOf(*r));
                break;
            }
            case Kind::Sprite: {
                auto* s = static_cast<const SpriteRenderer*>(b.item);
                const GpuMesh* gpu = resources_.Get(spriteQuad_);
                DrawMesh(*gpu, b.model, {s->color, TextureOf(s->texture), 0.f, 0.f, 0.f, s->unlit, true});
                break;
            }
            case Kind::Particles:
            case Kind::Trail: {
                const bool particles = b.kind == Kind::Particles;
                const std::shared_ptr<Texture>* texture =
                    particles ? &static_cast<const ParticleSystem*>(b.item)->texture : nullptr;
                const bool textured = texture && *texture && (*texture)->IsValid();
                streamProgram_.Use();
                glUniform1i(stream_.shape, textured ? 2 : (particles ? 0 : 1));
                glUniform1i(stream_.additive, b.blend == BlendMode::Additive ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, textured ? resources_.Get(*texture) : resources_.WhiteTexture());
                glDisable(GL_CULL_FACE);
                glBindVertexArray(streamVao_);
                if (particles)
                    glDrawElementsBaseVertex(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_INT, nullptr, b.first);
                else
                    glDrawArrays(GL_TRIANGLE_STRIP, b.first, b.count);
                break;
            }
        }
    }
}

void OpenGLRenderer::ShowView(int width, int height) {
    if (!viewToShow_) return;
    viewToShow_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    offscreen_.CopyTo(static_cast<GLuint>(framebuffer_), width, height, viewDrawnAgain_);
    glViewport(0, 0, width, height);
}

Renderer::KeptView OpenGLRenderer::StillView(int width, int height) const {
    if (!viewToShow_ || viewDrawnAgain_) return {};
    const unsigned texture = offscreen_.StretchedCopy(width, height);
    return {texture, texture ? offscreen_.stretchedRevision() : 0};
}

void OpenGLRenderer::DrawView(const Camera& camera, int width, int height) {
    viewToShow_ = false;
    if (!ready_ || width <= 0 || height <= 0) return;
    if (++frames_ % kSweepEveryFrames == 0) resources_.Sweep();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);

    // Multisampled or scaled, the view is drawn offscreen and copied onto the target; a target with
    // samples of its own is drawn into as it is. Neither, it is drawn straight into the target: on a
    // software renderer a moving view drawn offscreen and copied at the same size took 6-11 ms longer
    // a frame (the render benchmark's moving view at steps 1 and 2), more than a still view saves.
    GLint targetSamples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &targetSamples);
    int drawWidth = width, drawHeight = height;
    bool offscreen = false;
    if (targetSamples == 0 && (quality_.samples > 0 || quality_.renderScale < 1.f)) {
        const float scale = std::clamp(quality_.renderScale, 0.25f, 1.f);
        drawWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        drawHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        offscreen = offscreen_.Bind(drawWidth, drawHeight, quality_.samples);
        if (!offscreen) {
            drawWidth = width;
            drawHeight = height;
        }
    }

    const View view = MakeView(camera);
    const RenderSettings& rs = RenderSettings::Current();
    // The camera's rectangle, kept inside the target, in the pixels drawn (a scaled view has fewer).
    const auto toDrawn = [](int v, int drawn, int target) {
        return static_cast<int>(std::lround(static_cast<double>(v) * drawn / target));
    };
    const int x0 = toDrawn(std::clamp(camera.pixelX, 0, width), drawWidth, width);
    const int y0 = toDrawn(std::clamp(camera.pixelY, 0, height), drawHeight, height);
    const int x1 = toDrawn(std::clamp(camera.pixelX + camera.pixelWidth, 0, width), drawWidth, width);
    const int y1 = toDrawn(std::clamp(camera.pixelY + camera.pixelHeight, 0, height), drawHeight, height);
    const bool inRect = x1 > x0 && y1 > y0;
    Gather(view, false, true);
    // The kept objects and sky serve a single-sampled offscreen view only.
    const bool baseUsable = offscreen && quality_.samples == 0;
    if (!baseUsable) {
        base_.Release();
        baseHoldsRecord_ = false;
        baseHeld_.clear();
    }
    bool fromBase = false, keepBase = false;
    std::size_t frameHeaderBytes = 0;
    if (offscreen) {
        // A still scene (a menu over the course, the board between two moves) is drawn once and copied.
        RecordScene(view, {width, height, drawWidth, drawHeight, x0, y0, x1, y1});
        frameHeaderBytes = opaqueHeaderBytes_;
        const bool held = offscreenHoldsRecord_ && !offscreen_.remade();
        const bool same = held && record_ == drawnRecord_;
        const bool opaqueStill =
            held && opaqueBytes_ == drawnOpaqueBytes_ &&
            std::equal(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(opaqueBytes_),
                       drawnRecord_.begin());
        const bool baseUnder = baseUsable && BaseUnder();
        fromBase = !same && baseUnder;
        // Objects still for two frames are kept, unless the kept ones are exactly these already.
        keepBase = !same && opaqueStill && baseUsable && !(baseUnder && baseExtras_.empty());
        std::swap(record_, drawnRecord_);
        std::swap(opaqueBytes_, drawnOpaqueBytes_);
        std::swap(held_, drawnHeld_);
        held_.clear();
        offscreenHoldsRecord_ = true;
        if (same) {
            FinishOffscreen(width, height, false);
            rendered_ = true;
            return;
        }
    } else {
        offscreenHoldsRecord_ = false;
    }
    glViewport(0, 0, drawWidth, drawHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (fromBase) {
        // Only the blended things moved, or objects appeared: they are drawn over a copy of the kept
        // objects and sky.
        OffscreenTarget::CopyColorAndDepth(base_, offscreen_);
    } else {
        glClearColor(rs.clearColor.r, rs.clearColor.g, rs.clearColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    BeginPass(view);
    if (!fromBase && (x1 - x0 < drawWidth || y1 - y0 < drawHeight)) {
        // Beside the camera's rectangle the sky goes on, dimmed: the same directions as the view would
        // see there, so the horizon runs straight through (the rectangle is centred).
        const float sx = x1 > x0 ? static_cast<float>(drawWidth) / static_cast<float>(x1 - x0) : 1.f;
        const float sy = y1 > y0 ? static_cast<float>(drawHeight) / static_cast<float>(y1 - y0) : 1.f;
        skyProgram_.Use();
        glUniform2f(sky_.tanHalf, view.tanX * sx, view.tanY * sy);
        glUniform1f(sky_.brightness, std::clamp(rs.backdropBrightness, 0.f, 1.f));
        // Only the strips beside the rectangle: the rectangle draws its own sky.
        const int strips[4][4] = {{0, 0, x0, drawHeight},
                                  {x1, 0, drawWidth - x1, drawHeight},
                                  {x0, 0, x1 - x0, y0},
                                  {x0, y1, x1 - x0, drawHeight - y1}};
        glEnable(GL_SCISSOR_TEST);
        for (const auto& r : strips) {
            if (r[2] <= 0 || r[3] <= 0) continue;
            glScissor(r[0], r[1], r[2], r[3]);
            DrawSky(view);
        }
        glDisable(GL_SCISSOR_TEST);
        glUniform2f(sky_.tanHalf, view.tanX, view.tanY);
        glUniform1f(sky_.brightness, 1.f);
    }
    if (inRect && (!fromBase || !baseExtras_.empty())) {
        glViewport(x0, y0, x1 - x0, y1 - y0);
        if (fromBase) {
            DrawOpaqueExtras();
        } else {
            DrawOpaque();
            DrawSky(view);
        }
        if (keepBase) {
            // Every channel and the depth: the blended things are tested against it on the next frame.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            baseHoldsRecord_ = base_.Bind(drawWidth, drawHeight, 0);
            if (baseHoldsRecord_) {
                OffscreenTarget::CopyColorAndDepth(offscreen_, base_);
                // This frame's record is the drawn one now.
                baseRecord_.assign(drawnRecord_.begin(),
                                   drawnRecord_.begin() + static_cast<std::ptrdiff_t>(drawnOpaqueBytes_));
                baseHeaderBytes_ = frameHeaderBytes;
                baseHeld_ = drawnHeld_;
            }
            offscreen_.Bind(drawWidth, drawHeight, quality_.samples);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        }
    }
    if (inRect) {
        glViewport(x0, y0, x1 - x0, y1 - y0);
        DrawBlended();
    }
    glViewport(0, 0, width, height);
    EndPass();
    if (offscreen) FinishOffscreen(width, height, true);
    rendered_ = true;
}

void OpenGLRenderer::FinishOffscreen(int width, int height, bool drawnAgain) {
    // Handed to the driver now, so that a software renderer draws it while the caller goes on.
    if (drawnAgain) glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    glViewport(0, 0, width, height);
    viewToShow_ = true;
    viewDrawnAgain_ = drawnAgain;
}

template <class T>
void OpenGLRenderer::Note(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    record_.insert(record_.end(), bytes, bytes + sizeof(T));
}

void OpenGLRenderer::RecordScene(const View& view, const int (&layout)[8]) {
    record_.clear();
    held_.clear();
    const auto noteColor = [this](const Color& c) { Note(std::array<float, 4>{c.r, c.g, c.b, c.a}); };
    const auto noteVector = [this](const Vector3& v) { Note(std::array<float, 3>{v.x, v.y, v.z}); };
    const auto noteTexture = [this](const std::shared_ptr<Texture>& texture) {
        const bool valid = texture && texture->IsValid();
        Note(valid ? static_cast<const void*>(texture.get()) : nullptr);
        Note(valid ? texture->revision : 0u);
        if (valid) held_.push_back(texture);
    };
    const auto noteMesh = [this](const std::shared_ptr<const Mesh>& mesh) {
        Note(static_cast<const void*>(mesh.get()));
        Note(mesh ? mesh->revision : 0u);
        if (mesh) held_.push_back(mesh);
    };
    const auto noteMaterial = [&](const Material& m) {
        noteColor(m.color);
        noteTexture(m.texture);
        Note(std::array<float, 4>{m.rimStrength, m.specular, m.emission, m.saturation});
        Note(std::array<bool, 2>{m.unlit, m.doubleSided});
        Note(m.blend);
    };

    Note(layout);
    Note(quality_.samples);
    Note(quality_.renderScale);
    Note(view.viewProjection.m);
    noteVector(view.eye);
    noteVector(view.right);
    noteVector(view.up);
    noteVector(view.forward);
    Note(std::array<float, 2>{view.tanX, view.tanY});
    const RenderSettings& rs = RenderSettings::Current();
    for (const Color* c : {&rs.skyTop, &rs.skyHorizon, &rs.skyBottom, &rs.fogColor, &rs.clearColor})
        noteColor(*c);
    Note(std::array<float, 3>{rs.fogStart, rs.fogEnd, rs.backdropBrightness});
    Note(rs.fog);
    const Light* light = Light::Main();
    Note(light != nullptr);
    if (light) {
        noteVector(light->direction());
        noteColor(light->color);
        noteColor(light->ambientColor);
        Note(light->intensity);
    }

    opaqueHeaderBytes_ = record_.size();
    for (const OpaqueDraw& d : opaque_) {
        noteMesh(MeshOf(*d.renderer));
        Note(d.model.m);
        noteMaterial(MaterialOf(*d.renderer));
    }
    opaqueBytes_ = record_.size();
    for (const Blended& b : blended_) {
        Note(b.kind);
        Note(b.blend);
        switch (b.kind) {
            case Kind::Mesh: {
                auto* r = static_cast<const MeshRenderer*>(b.item);
                noteMesh(MeshOf(*r));
                Note(b.model.m);
                noteMaterial(MaterialOf(*r));
                break;
            }
            case Kind::Sprite: {
                auto* sprite = static_cast<const SpriteRenderer*>(b.item);
                Note(b.model.m);  // the sprite's size included
                noteColor(sprite->color);
                noteTexture(sprite->texture);
                Note(sprite->unlit);
                break;
            }
            case Kind::Particles:
            case Kind::Trail: {
                if (b.kind == Kind::Particles)
                    noteTexture(static_cast<const ParticleSystem*>(b.item)->texture);
                Note(b.count);
                const auto* first = reinterpret_cast<const std::uint8_t*>(streamVertices_.data() + b.first);
                const std::size_t vertices = b.kind == Kind::Particles ? static_cast<std::size_t>(b.count) * 4
                                                                       : static_cast<std::size_t>(b.count);
                record_.insert(record_.end(), first, first + vertices * sizeof(StreamVertex));
                break;
            }
        }
    }
}

void OpenGLRenderer::RenderOverUi(const Camera& camera, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    bool any = false;
    for (const MeshRenderer* r : MeshRenderer::All()) any = any || r->overUi;
    if (!any) return;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);
    const View view = MakeView(camera);
    // The scene's depth is meaningless over the user interface: only these meshes hide one another.
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const int x0 = std::clamp(camera.pixelX, 0, width), y0 = std::clamp(camera.pixelY, 0, height);
    const int x1 = std::clamp(camera.pixelX + camera.pixelWidth, x0, width);
    const int y1 = std::clamp(camera.pixelY + camera.pixelHeight, y0, height);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    Gather(view, true, false);
    BeginPass(view);
    DrawOpaque();
    DrawBlended();
    glViewport(0, 0, width, height);
    EndPass();
    rendered_ = true;
}

void OpenGLRenderer::BeginPass(const View& view) {
    // The frame stays opaque: blending must not write see-through alpha into the target.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    SetFrameUniforms(view);
}

void OpenGLRenderer::EndPass() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void OpenGLRenderer::Clear(int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);
    const Color& c = RenderSettings::Current().clearColor;
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rendered_ = true;
}

bool OpenGLRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!ready_ || !rendered_ || width <= 0 || height <= 0) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    glReadBuffer(framebuffer_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) return false;
    // OpenGL gives the bottom row first.
    rowScratch_.resize(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, rowScratch_.data());
        std::copy(b, b + row, a);
        std::copy(rowScratch_.data(), rowScratch_.data() + row, b);
    }
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateOpenGLRenderer() {
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("Renderer: no current OpenGL context; drawing nothing");
        return CreateNullRenderer();
    }
    auto renderer = std::make_unique<OpenGLRenderer>();
    if (!renderer->ready()) return CreateNullRenderer();
    return renderer;
}

}  // namespace Engine
