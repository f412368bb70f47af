/*
 * Fades the screen through a list of colours on a single overlay image that outlives scene
 * changes. The StartFade overloads end in the one taking vectors, which starts Sequence as a
 * routine on the scenes manager; Sequence sets the target and duration for each colour and awaits
 * Step, which does the blend. Every fade shares that overlay and those fields, so overlapping
 * fades affect one another.
 */
#include "game/scenes/camera_fade.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

namespace Floatwell::Utils {

using Core::ScenesTransitionsManager;

CameraFade& CameraFade::Instance() {
    static CameraFade* instance = new CameraFade();
    // Checked on every access, since the instance lasts for the whole process while the overlay
    // object may not.
    instance->EnsureOverlay();
    return *instance;
}

void CameraFade::EnsureOverlay() {
    // A new runtime (a test, a restart) has none of the old objects: make the overlay again.
    if (UIOverlayFader) return;
    engine::GameObject* go = engine::GameObject::Create("UI_CameraFader");
    engine::DontDestroyOnLoad(go);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 99;
    auto* img = go->AddComponent<engine::Image>();
    img->color = engine::Color::Clear();
    // Lets clicks through to the UI underneath during a fade.
    img->raycastTarget = false;
    canvas->SetEnabled(false);
    UIOverlayFader = go;
    overlayCanvas = canvas;
    currentCanvas = canvas;
    currentImg = img;
    currentColor = engine::Color::Clear();
    targetColor = engine::Color::Clear();
}

void CameraFade::StartFade(engine::Color newColor, float duration, int order, std::function<void()> onComplete) {
    StartFade(std::vector<engine::Color>{newColor}, {duration}, {0.f}, order, {std::move(onComplete)});
}

void CameraFade::StartFade(const FadeData& data) { StartFade(data.colors, data.durations, data.waits, 99, {}); }

void CameraFade::StartFade(std::vector<engine::Color> colors, std::vector<float> durations, std::vector<float> waits,
                           int order, std::vector<std::function<void()>> actions) {
    CameraFade& self = Instance();
    // Applies at once, to a fade already running as well.
    if (self.currentCanvas) self.currentCanvas->sortingOrder = order;
    ScenesTransitionsManager* scenes = ScenesTransitionsManager::Instance();
    // Without the manager no fade runs and none of the actions is called.
    if (!scenes) return;
    // A sequence whose steps are not all described stops where the description does.
    size_t steps = std::min({colors.size(), durations.size(), waits.size()});
    // Sequence counts its steps by the colours, so trimming them is enough: 3 colours with 2
    // durations and 3 waits make 2 steps.
    colors.resize(steps);
    scenes->StartRoutine(self.Sequence(std::move(colors), std::move(durations), std::move(waits), std::move(actions)));
}

// The vectors are taken by value because the routine still needs them after StartFade has
// returned.
engine::Routine CameraFade::Sequence(std::vector<engine::Color> colors, std::vector<float> durations,
                                     std::vector<float> waits, std::vector<std::function<void()>> actions) {
    for (size_t i = 0; i < colors.size(); ++i) {
        ScenesTransitionsManager* scenes = ScenesTransitionsManager::Instance();
        if (!scenes) co_return;
        targetColor = colors[i];
        currentDuration = durations[i];
        co_await Step();
        co_await engine::RealSeconds{waits[i]};
        // Action i runs after step i's fade and wait; a missing or empty one is skipped.
        if (i < actions.size() && actions[i]) actions[i]();
    }
}

engine::Routine CameraFade::Step() {
    EnsureOverlay();
    // The canvas is off while the overlay is clear, so it must be switched on before the blend for
    // the fade to be seen.
    if (currentColor.a == 0 && targetColor.a != 0 && currentCanvas) currentCanvas->SetEnabled(true);
    // Written as a negation so that NaN, like zero and negative durations, sets the colour at once
    // without waiting a frame.
    if (!(currentDuration > 0)) {
        if (currentImg) currentImg->color = targetColor;
    } else {
        // Both ends are read live: a second fade started meanwhile steers this one to its colour.
        float t = 0;
        while (t < 1) {
            // Unscaled time keeps the fade going while the game's time scale is 0. A 0.1 s frame
            // adds 0.2 to a 0.5 s fade. The floor guards the division, as another fade may change
            // the duration midway.
            t += engine::Time::unscaledDeltaTime() / std::max(currentDuration, 1e-6f);
            if (currentImg) currentImg->color = engine::Color::Lerp(currentColor, targetColor, std::clamp(t, 0.f, 1.f));
            if (t >= 1) break;
            co_await engine::NextFrame{};
        }
        if (currentImg) currentImg->color = targetColor;
    }
    // Updated only when the blend is over: it is the fixed start of this blend and then the start
    // of the next.
    currentColor = targetColor;
    if (currentColor.a == 0 && currentCanvas) currentCanvas->SetEnabled(false);
}

}  // namespace Floatwell::Utils
