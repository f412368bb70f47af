#include "game/world/game_world.hpp"

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/content/audio_content.hpp"
#include "game/content/json_file.hpp"
#include "game/content/scenes_loader.hpp"
#include "game/content/settings.hpp"
#include "game/world/scenes.hpp"

namespace world {

bool LoadContent(const WorldOptions& options) {
    try {
        content::SetCurrentSettings(content::LoadSettings(options.contentDir));
        content::SetCurrentScenes(content::LoadScenes(options.contentDir));
    } catch (const content::ContentError& e) {
        engine::Log::Error(std::string("Error: ") + e.what());
        return false;
    }
    // The sound list's clips come from the resources folder.
    engine::Resources::SetResourcesDir(options.resourcesDir);
    return content::LoadAudioContentForGame(options.contentDir);
}

void Start(engine::Runtime& runtime, const WorldOptions& options) {
    RegisterScenes(runtime, options);
    runtime.scenes().LoadScene(kSplashScene, engine::LoadSceneMode::Single);
}

}  // namespace world
