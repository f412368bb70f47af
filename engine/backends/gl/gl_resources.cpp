/*
 * Keeps GPU copies of textures and meshes, keyed by the id of the CPU object. Get uploads when
 * there is no copy or the version has changed, and otherwise returns the stored one. Entries hold
 * only weak references, so the caches keep no asset alive; Sweep deletes the copies of those that
 * are gone. All of this, Release included, needs the GL context to be current.
 */
#include "engine/backends/gl/gl_resources.hpp"

#include <vector>

namespace engine::gl {

namespace {
// Resetting to zeros lets the same entry be filled again, and makes a second call, or one on an
// empty entry, do nothing.
void Free(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertices) glDeleteBuffers(1, &m.vertices);
    if (m.indices) glDeleteBuffers(1, &m.indices);
    m = {};
}

// Twelve floats, 48 bytes a vertex, with the fields at 0, 12, 24 and 32. Their order is free, as
// the pointers use offsetof, but their sizes must match the component counts there.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};
}  // namespace

// Deletes no GL textures, since the context may be gone by now; the owner calls Release first.
TextureCache::~TextureCache() = default;

// The texture must not be null. A hit returns without binding and an upload leaves the texture
// bound to the active unit, so callers bind the result themselves.
GLuint TextureCache::Get(const TexturePtr& texture) {
    Entry& e = entries_[texture->id()];
    if (e.id && e.version == texture->version()) return e.id;
    // A changed texture keeps its GL name and only gets new contents.
    if (!e.id) glGenTextures(1, &e.id);
    e.owner = texture;
    e.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    const bool mips = texture->filter == FilterMode::Mipmapped;
    // Has to follow the upload, as the smaller levels are computed from level 0.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint minFilter = texture->filter == FilterMode::Point ? GL_NEAREST
                      : mips                               ? GL_LINEAR_MIPMAP_NEAREST
                                                           : GL_LINEAR;
    // Magnifying never uses mipmaps, so Mipmapped falls to linear here.
    GLint magFilter = texture->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = texture->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // These are set only on upload, so a change of filter or wrap alone, without a new version,
    // does not reach the GPU.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop must not advance again.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Release() {
    for (auto& [id, e] : entries_)
        if (e.id) glDeleteTextures(1, &e.id);
    entries_.clear();
}

MeshCache::~MeshCache() = default;

// The reference stays valid while other meshes are added, because an unordered_map does not move
// its elements, but not past a Sweep that drops the entry or a Release.
const GpuMesh& MeshCache::Get(const MeshPtr& mesh) {
    Entry& e = entries_[mesh->id()];
    if (e.gpu.vao && e.version == mesh->version()) return e.gpu;
    // A changed mesh is rebuilt from nothing, vertex array included, and does not reuse its old
    // buffers.
    Free(e.gpu);
    e.owner = mesh;
    e.version = mesh->version();
    const size_t n = mesh->positions.size();
    std::vector<PackedVertex> packed(n);
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = packed[i];
        const glm::vec3& p = mesh->positions[i];
        // The positions set the vertex count and shorter arrays are filled up: with 4 positions
        // and 2 uvs, vertices 2 and 3 get (0, 0). The white default leaves the material's tint as
        // it is.
        glm::vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1);
        v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {c.x, c.y, c.z, c.w}};
    }
    glGenVertexArrays(1, &e.gpu.vao);
    glBindVertexArray(e.gpu.vao);
    glGenBuffers(1, &e.gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &e.gpu.indices);
    // The vertex array has to be bound here, since it stores the index buffer binding that the
    // indexed draws later use.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
    return e.gpu;
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Release() {
    for (auto& [id, e] : entries_) Free(e.gpu);
    entries_.clear();
}

}  // namespace engine::gl
