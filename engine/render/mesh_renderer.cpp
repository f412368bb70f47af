/*
 * Keeps a renderer on the list of enabled renderers between OnEnable and OnDisable; the destructor
 * removes it too, so the list is not left pointing at a dead object.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/render/enabled_list.hpp"

namespace engine {

MeshRenderer::~MeshRenderer() {
    EnabledList<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        // Only slot 0 changes; materials for further parts stay.
        materials[0] = std::move(material);
    }
}

void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    EnabledList<MeshRenderer>::Remove(this);
}

}  // namespace engine
