#pragma once
// GPU copies of textures and meshes, made on first use and remade when the CPU side changes.
// Entries whose texture or mesh is gone are dropped every few seconds.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine::gl {

class TextureCache {
public:
    ~TextureCache();
    GLuint Get(const TexturePtr& texture);
    void Sweep();
    void Release();

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        uint64_t version = 0;
        GLuint id = 0;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
};

class MeshCache {
public:
    ~MeshCache();
    // The mesh's vertex array, with attributes 0..3 set up; attributes 4..7 (the instance
    // matrix) are pointed at the instance buffer by the caller.
    const GpuMesh& Get(const MeshPtr& mesh);
    void Sweep();
    void Release();

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        GpuMesh gpu;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine::gl
