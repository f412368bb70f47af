#pragma once
// The frame's interface geometry: every drawn canvas back to front, each graphic's quads, then
// batched. Renderers (GL and headless) draw exactly what this builds.

#include "engine/ui/ui_mesh.hpp"

namespace engine {

void BuildUiMesh(UiMesh& mesh);

}  // namespace engine
