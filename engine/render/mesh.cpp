/*
 * Keeps a CPU triangle mesh consistent: parallel per-vertex arrays, an index list read in threes,
 * and optional index ranges as parts. Complete brings the arrays to one length, which Append
 * relies on before it adds to them. RecalculateNormals derives normals from the winding, while
 * Orient goes the other way and fits the winding to the normals. RecalculateBounds alone leaves
 * the version untouched.
 */
#include "engine/render/mesh.hpp"

#include <atomic>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still draw distinct ids; the first is 1.
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh(std::string n) : name(std::move(n)), id_(g_nextMeshId++) {}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    // Out-of-range indices are clamped, not rejected: with 2 parts, 5 gives part 1 and -1 gives
    // part 0.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(submeshes.size())) index = static_cast<int>(submeshes.size()) - 1;
    return submeshes[index];
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0);
        return;
    }
    // Starts from a real point, since starting from zero would pull the origin into every box.
    boundsMin = boundsMax = positions[0];
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        // In the game's left-handed frame the outward normal of a front face is -cross(b-a, c-a).
        glm::vec3 n = -glm::cross(b - a, c - a);
        // The cross product keeps its full length, twice the triangle's area, so larger triangles
        // weigh more in the sum.
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices no triangle uses, or whose contributions cancel out, have no direction to
        // normalize and get straight up.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

void Mesh::Orient() {
    if (normals.size() != positions.size()) return;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        glm::vec3 face = -glm::cross(b - a, c - a);
        glm::vec3 n = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
        // Swapping two corners reverses the winding. A triangle without area gives a dot product
        // of zero and stays as it is.
        if (glm::dot(face, n) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
    MarkChanged();
}

void Mesh::Complete() {
    if (normals.size() != positions.size()) RecalculateNormals();
    uvs.resize(positions.size(), glm::vec2(0));
    colors.resize(positions.size(), glm::vec4(1));
    RecalculateBounds();
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, bool asNewPart) {
    Complete();
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
    // doubling x turns (1,1,0) into (0.5,1,0) before normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Writes down the implied whole-mesh part before adding another: 36 old indices and 6 new ones
    // give {0,36} and {36,6}. Without it only the new range would be listed.
    if (submeshes.empty() && !indices.empty())
        submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    for (int i = 0; i < other.vertexCount(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.f)));
        normals.push_back(i < static_cast<int>(other.normals.size())
                              ? glm::normalize(normalMatrix * other.normals[i])
                              : glm::vec3(0, 1, 0));
        uvs.push_back(i < static_cast<int>(other.uvs.size()) ? other.uvs[i] : glm::vec2(0));
        colors.push_back(i < static_cast<int>(other.colors.size()) ? other.colors[i]
                                                                   : glm::vec4(1));
    }
    SubMesh part{static_cast<uint32_t>(indices.size()),
                 static_cast<uint32_t>(other.indices.size())};
    for (uint32_t idx : other.indices) indices.push_back(base + idx);
    if (asNewPart || submeshes.empty()) {
        submeshes.push_back(part);
    } else {
        // The new indices sit right behind the last part's, so a longer count takes them in.
        submeshes.back().indexCount += part.indexCount;
    }
    RecalculateBounds();
    MarkChanged();
}

}  // namespace engine
