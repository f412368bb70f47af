#pragma once
// The scenes the game knows by name and how each is loaded by default.

#include <string>
#include <vector>

#include "engine/core/scene.hpp"

namespace Floatwell::Core {

struct SceneLoadingConfig {
    std::string sceneName;
    engine::LoadSceneMode loadMode = engine::LoadSceneMode::Single;
    // Marks a scene for a bulk initial load; the game performs no such load.
    bool toBeInitLoaded = false;
};

namespace SceneNames {
inline constexpr const char* Core = "Core";
inline constexpr const char* PrivacyScene = "PrivacyScene";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Customization = "Customization";
inline constexpr const char* GamePruebaLoop = "GamePruebaLoop";
inline constexpr const char* FinalLevel = "FinalLevel";
}  // namespace SceneNames

}  // namespace Floatwell::Core
