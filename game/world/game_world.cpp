/*
 * Points the baked art at its folder before the content loads, then starts the game: art,
 * analytics sink and scenes are set up before the first scene is asked for.
 */
#include "game/world/game_world.hpp"

#include "engine/core/runtime.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/baked_art.hpp"
#include "game/world/scenes.hpp"
#include "game/world/world_content.hpp"

namespace world {

bool LoadContent(const WorldOptions& options) {
    // The content's looks already ask for textures.
    art::UseBakedArt(options.resourcesDir);
    return LoadAllContent(options);
}

void Start(engine::Runtime& runtime, const WorldOptions& options) {
    art::Install();
    AnalyticsManager::SetSink(std::make_shared<LocalAnalyticsSink>(options.dataDir));
    RegisterScenes(runtime, options);
    // Asked for by name, so it comes after the scenes are registered.
    runtime.scenes().LoadScene(kSplashScene, engine::LoadSceneMode::Single);
}

}  // namespace world
