#pragma once
// One builder per scene: what a level editor would hold for it.

#include "engine/core/scene.hpp"

namespace world {

void BuildSplashScene(engine::Scene& scene);
void BuildCoreScene(engine::Scene& scene);
void BuildPrivacyScene(engine::Scene& scene);
void BuildMainMenuScene(engine::Scene& scene);
void BuildCustomizationScene(engine::Scene& scene);
void BuildFinalLevelScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

// The loading screen's template, kept inactive: the scene manager makes its instance.
engine::GameObject* BuildLoaderTemplate();

}  // namespace world
