#pragma once
// Draws a mesh with one material per part. Renderers that share a mesh and a material are drawn
// together in one instanced draw, so many coins cost one draw call.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    FLOATWELL_COPYABLE(MeshRenderer)
    ~MeshRenderer() override;

    MeshPtr mesh;
    // Slot i draws part i of the mesh (the last part when the mesh has fewer).
    std::vector<MaterialPtr> materials;

    MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(MaterialPtr material);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
