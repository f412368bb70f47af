#pragma once
// Triangle meshes on the CPU. Front faces wind counter-clockwise as seen from outside, in the
// game's frame (x right, y up, z forward); Orient() makes any builder's triangles follow that
// rule from their normals. A backend uploads a mesh once and again when its version changes.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    explicit Mesh(std::string name = {});

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;  // white when left empty
    std::vector<uint32_t> indices;
    // Parts drawn with their own material slot; empty means one part, the whole mesh.
    std::vector<SubMesh> submeshes;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    glm::vec3 boundsMin{0}, boundsMax{0};
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Flips the triangles whose winding disagrees with their vertices' normals.
    void Orient();
    // Fills missing normals, uvs and colours so every attribute has one entry per vertex.
    void Complete();
    // Appends another mesh moved by `transform`: as one more part (its own material slot), or
    // into the last part.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.f),
                bool asNewPart = true);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
