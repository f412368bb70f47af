#pragma once
// The app-wide full-screen colour overlay, made on first use and kept for the app's life. Fades
// run on real time, on the scene manager, so they survive scene changes and a paused game.

#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "game/scenes/fade_data.hpp"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Routine;
}  // namespace engine

namespace Floatwell::Utils {

class CameraFade {
public:
    static CameraFade& Instance();

    static void StartFade(engine::Color newColor, float duration, int canvasSortingOrder,
                          std::function<void()> onComplete);
    static void StartFade(std::vector<engine::Color> colors, std::vector<float> durations, std::vector<float> waits,
                          int canvasSortingOrder, std::vector<std::function<void()>> actions = {});
    static void StartFade(const FadeData& data);

    engine::Ref<engine::GameObject> UIOverlayFader;
    engine::Ref<engine::Canvas> overlayCanvas;
    engine::Ref<engine::Canvas> currentCanvas;
    engine::Ref<engine::Image> currentImg;
    engine::Color currentColor = engine::Color::Clear();
    engine::Color targetColor = engine::Color::Clear();
    float currentDuration = 0;

private:
    CameraFade() = default;
    void EnsureOverlay();
    engine::Routine Sequence(std::vector<engine::Color> colors, std::vector<float> durations, std::vector<float> waits,
                             std::vector<std::function<void()>> actions);
    engine::Routine Step();
};

}  // namespace Floatwell::Utils
