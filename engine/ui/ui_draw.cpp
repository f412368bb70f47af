/*
 * Rebuilds the mesh from empty in drawing order; batching comes last because it needs every
 * element.
 */
#include "engine/ui/ui_draw.hpp"

#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_scene.hpp"

namespace engine {

void BuildUiMesh(UiMesh& mesh) {
    // Both lists are static to reuse their storage; the collectors empty them before filling.
    static std::vector<Canvas*> canvases;
    static std::vector<UiGraphicNode> nodes;
    mesh.Clear();
    CollectDrawnCanvases(canvases);
    for (Canvas* c : canvases) {
        CollectGraphics(*c, nodes);
        for (UiGraphicNode& n : nodes) n.graphic->PopulateMesh(mesh, n.context);
    }
    mesh.Batch();
}

}  // namespace engine
