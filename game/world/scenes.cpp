/*
 * Connects each scene name to the function that builds it and teaches the animation system two
 * properties of UI objects. RegisterScenes adds those properties first, then passes on the
 * builders without calling them, and last gives the runtime's run its scene hooks.
 */
#include "game/world/scenes.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/scene_run.hpp"

namespace world {

namespace {
// What our animation clips move besides transforms.
void RegisterAnimatedProperties() {
    // Only x and y of the key are used. A key of {0, -1900, 0, 0} moves the rect to (0, -1900),
    // and an object without a RectTransform is left alone.
    engine::RegisterAnimatedProperty("anchoredPosition",
                                     [](engine::GameObject& o, const glm::vec4& v) {
                                         if (auto* r = o.GetComponent<engine::RectTransform>())
                                             r->anchoredPosition = {v.x, v.y};
                                     });
    engine::RegisterAnimatedProperty("alpha", [](engine::GameObject& o, const glm::vec4& v) {
        // The value comes in x, and red, green and blue stay as they were. Only the graphic on the
        // object itself changes, so its children need tracks of their own to fade.
        if (auto* g = o.GetComponent<engine::Graphic>()) g->color.a = v.x;
    });
}
}  // namespace

void RegisterScenes(engine::Runtime& runtime, const WorldOptions&) {
    RegisterAnimatedProperties();
    auto& scenes = runtime.scenes();
    scenes.RegisterScene(kSplashScene, BuildSplashScene);
    namespace Names = Floatwell::Core::SceneNames;
    scenes.RegisterScene(Names::Core, BuildCoreScene);
    scenes.RegisterScene(Names::PrivacyScene, BuildPrivacyScene);
    scenes.RegisterScene(Names::MainMenu, BuildMainMenuScene);
    scenes.RegisterScene(Names::Customization, BuildCustomizationScene);
    scenes.RegisterScene(Names::GamePruebaLoop, BuildGameScene);
    scenes.RegisterScene(Names::FinalLevel, BuildFinalLevelScene);
    UseSceneRun(runtime);
}

}  // namespace world
