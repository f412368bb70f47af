#pragma once

#include <string>
#include <vector>

#include "game/core/scene_loading_config.hpp"

namespace content {

// content/scenes.json: the scene configurations. Names must be unique and every scene the game
// loads by name must be listed. Throws ContentError naming the file and the field.
std::vector<Floatwell::Core::SceneLoadingConfig> LoadScenes(const std::string& contentDir);

const std::vector<Floatwell::Core::SceneLoadingConfig>& CurrentScenes();
void SetCurrentScenes(std::vector<Floatwell::Core::SceneLoadingConfig> scenes);

}  // namespace content
