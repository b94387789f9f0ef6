#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
};

// The GPU copies of meshes and textures, made the first time each is drawn and kept while the CPU
// object lives. Needs the renderer's OpenGL context for its whole life.
class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Uploads on first use and after Mesh::MarkChanged; none for an empty mesh.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // A plain white texture when none is given or it is not valid.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint WhiteTexture() const { return white_; }

    // Frees the copies of meshes and textures that no longer exist.
    void Sweep();

    // Vertex layout of meshes: position, normal, uv, colour.
    static constexpr int kFloatsPerVertex = 12;
    // Attributes the stream and mesh layouts share.
    enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        std::uint32_t revision = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        std::uint32_t revision = 0;
        GLuint id = 0;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Upload(const Texture& texture, GLuint id);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::vector<float> staging_;
    // The smaller levels of a texture being uploaded, one from the other.
    std::vector<std::uint8_t> mipLevel_, mipLevelNext_;
    GLuint white_ = 0;
};

}  // namespace Engine
