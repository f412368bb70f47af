/*
 * Turns scenes.json into checked scene configurations and holds the list that the rest of the game
 * reads. LoadScenes only builds and returns a list; it becomes visible through CurrentScenes once
 * SetCurrentScenes has stored it, and until then CurrentScenes gives an empty list.
 */
#include "game/content/scenes_loader.hpp"

#include <set>

#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace content {

using Floatwell::Core::SceneLoadingConfig;
namespace Names = Floatwell::Core::SceneNames;

namespace {
std::vector<SceneLoadingConfig> g_scenes;
}

std::vector<SceneLoadingConfig> LoadScenes(const std::string& contentDir) {
    const std::string file = engine::paths::JoinPath(contentDir, "scenes.json");
    auto doc = LoadJsonFile(file);
    Fields list = Fields(doc, file).Array("scenesLoadingConfig");
    std::vector<SceneLoadingConfig> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.Size(); ++i) {
        Fields e = list.At(i);
        SceneLoadingConfig c;
        c.sceneName = e.String("sceneName");
        std::string mode = e.String("loadMode");
        if (mode == "Single") {
            c.loadMode = engine::LoadSceneMode::Single;
        } else if (mode == "Additive") {
            c.loadMode = engine::LoadSceneMode::Additive;
        } else {
            e.Fail("loadMode", "expected \"Single\" or \"Additive\"");
        }
        c.toBeInitLoaded = e.BoolOr("toBeInitLoaded", false);
        if (!seen.insert(c.sceneName).second)
            e.Fail("sceneName", "\"" + engine::Excerpt(c.sceneName) + "\" is listed twice");
        out.push_back(c);
    }
    // Runs after the whole list is read, so the order of the entries does not matter; seen holds
    // every listed name by then, and the first missing one ends the load.
    for (const char* needed : {Names::Core, Names::PrivacyScene, Names::MainMenu,
                               Names::Customization, Names::GamePruebaLoop, Names::FinalLevel}) {
        if (!seen.count(needed))
            list.FailHere(std::string("the scene \"") + needed + "\" is missing");
    }
    return out;
}

const std::vector<SceneLoadingConfig>& CurrentScenes() {
    return g_scenes;
}
// Replaces the whole list, so references to elements taken earlier through CurrentScenes must not
// be kept across this call.
void SetCurrentScenes(std::vector<SceneLoadingConfig> scenes) {
    g_scenes = std::move(scenes);
}

}  // namespace content
