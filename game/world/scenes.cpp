#include "game/world/scenes.hpp"

#include "engine/core/runtime.hpp"

namespace world {

void RegisterScenes(engine::Runtime& runtime, const WorldOptions&) {
    runtime.scenes().RegisterScene(kSplashScene, [](engine::Scene&) {});
}

}  // namespace world
