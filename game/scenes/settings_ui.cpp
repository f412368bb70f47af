#include "game/scenes/settings_ui.hpp"

#include "engine/core/time.hpp"

void SettingsUI::Update() {
    // A duration of zero would scroll infinitely fast; such a gradient stands still instead.
    if (!gradientMat || !(timeToCompleteGradientAnimation > 0)) return;
    timer += engine::Time::deltaTime() / timeToCompleteGradientAnimation;
    gradientMat->SetTextureOffset("_MainTex", {timer, 0});
    if (timer > 1) timer = 0;
}
