/*
 * Mirrors CPU meshes and textures into OpenGL objects, looked up by the address of the CPU object.
 * Each Get compares the entry's weak pointer and revision with the object it is given and calls
 * the matching Upload only when they no longer agree; otherwise the existing handles come straight
 * back. Upload refills the names an entry already holds instead of making new ones. Sweep drops
 * entries whose source is gone and the destructor frees the rest, so both need the context
 * current.
 */
#include "engine/render/GlResources.h"

#include "engine/render/MipLevels.h"

namespace Engine {

GlResources::GlResources() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    meshes_.reserve(256);
    textures_.reserve(64);
}

GlResources::~GlResources() {
    // The maps hold plain handles, so dropping the entries would not delete the OpenGL objects.
    for (auto& [key, entry] : meshes_) Free(entry.gpu);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

void GlResources::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    // Zeroed handles make a second Free harmless and let Upload generate new names.
    gpu = GpuMesh{};
}

const GpuMesh* GlResources::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    // A fresh entry starts at revision 0, the same as a mesh never marked changed, so the revision
    // alone would not trigger its first upload.
    auto [it, fresh] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // An expired source means a new mesh now lives at the old one's address.
    if (fresh || entry.source.expired() || entry.revision != mesh->revision) {
        entry.source = mesh;
        entry.revision = mesh->revision;
        Upload(*mesh, entry.gpu);
    }
    // Points into the map. Rehashing does not move entries, so it holds until Sweep erases this
    // one.
    return &entry.gpu;
}

void GlResources::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // The three names are made and freed together, so the vertex array stands for all of them.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    const std::size_t n = mesh.positions.size();
    staging_.resize(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &staging_[i * kFloatsPerVertex];
        const Vector3& p = mesh.positions[i];
        // Attribute arrays may be shorter than the positions: with 4 positions and 2 colours,
        // vertices 2 and 3 come out white.
        Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2::Zero();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        const float values[kFloatsPerVertex] = {p.x,  p.y,  p.z, nrm.x, nrm.y, nrm.z,
                                                uv.x, uv.y, c.r, c.g,   c.b,   c.a};
        for (int k = 0; k < kFloatsPerVertex; ++k) v[k] = values[k];
    }
    glBindVertexArray(gpu.vao);
    // Must stay bound until the attribute calls below, since glVertexAttribPointer records
    // whichever array buffer is bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    // Indices that point past the vertices would read garbage on the GPU; they are dropped.
    std::size_t valid = 0;
    for (std::uint32_t index : mesh.indices) valid += index < n ? 1 : 0;
    // The vertex array stores this binding, so it has to be bound first and released before the
    // element buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    if (valid == mesh.indices.size()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    } else {
        std::vector<std::uint32_t> kept;
        // Whole triangles go, since dropping single indices would shift all later triples. With n
        // = 4 and indices 0 1 2 2 3 9, only the first triangle stays and indexCount is 3.
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
                kept.insert(kept.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                            mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kept.size() * sizeof(std::uint32_t)),
                     kept.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(kept.size());
    }
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attribute = [stride](GLuint index, GLint size, int offsetFloats) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(
            index, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetFloats * sizeof(float))));
    };
    // Offsets count floats and must match the order of `values` above: 3 + 3 + 2 + 4 fill the 12,
    // and the uv starts at byte 24 of 48.
    attribute(kPosition, 3, 0);
    attribute(kNormal, 3, 3);
    attribute(kUv, 2, 6);
    attribute(kColor, 4, 8);
    glBindVertexArray(0);
}

GLuint GlResources::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->IsValid()) return white_;
    auto [it, fresh] = textures_.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    if (fresh || entry.source.expired() || entry.revision != texture->revision) {
        entry.source = texture;
        entry.revision = texture->revision;
        // Generated once per entry; a later revision refills the same name, so ids handed out
        // earlier stay good.
        if (!entry.id) glGenTextures(1, &entry.id);
        Upload(*texture, entry.id);
    }
    return entry.id;
}

void GlResources::Upload(const Texture& texture, GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.rgba.data());
    // The smaller levels are made here, not by glGenerateMipmap: a software renderer makes them with a
    // draw of its own, whose shader it compiles the first time a texture of a new shape comes, which is
    // a tenth of a second on a small machine, in the middle of a run where a text first shows.
    GLint levels = 1;
    if (texture.linearFilter) {
        const std::uint8_t* from = texture.rgba.data();
        int width = texture.width, height = texture.height;
        // Runs until both sides are 1: an 8 by 2 texture adds 4x1, 2x1 and 1x1, leaving `levels`
        // at 4.
        while (width > 1 || height > 1) {
            HalveSrgbImage(from, width, height, mipLevelNext_, width, height);
            glTexImage2D(GL_TEXTURE_2D, levels++, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, mipLevelNext_.data());
            // After the swap the source is mipLevel_ and the next level is written to
            // mipLevelNext_, so no level is overwritten while it is read.
            std::swap(mipLevel_, mipLevelNext_);
            from = mipLevel_.data();
        }
    }
    // Mipmap filtering needs every level up to this one to exist. It also hides leftovers: when an
    // 8x8 texture is refilled as 4x4, the old level 3 lies beyond the new maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.linearFilter ? GL_LINEAR : GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Decides by the weak pointers alone; the keys may be dangling and are not dereferenced.
void GlResources::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
