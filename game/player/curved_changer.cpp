#include "game/player/curved_changer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/world_bend.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/short_tween.hpp"

namespace {

// The cubic ease between two ends, its factor clamped.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return from + (to - from) * (t * t * (3.f - 2.f * t));
}

}  // namespace

void CurvedChanger::Awake() {
    run_().curvedChanger = this;
    curvedController = GetComponent<engine::WorldBendController>();
    if (!curvedController)
        engine::Log::Error("CurvedChanger: no world-bending controller on " + gameObject().name());
    cameraController = run_().camera.Get();
    time = 0.f;
    cachedMaximumX = maximumX;
    cachedMaximumY = maximumY;
    if (curvedController) curvedController->SetBend({maximumX, 0.f, 0.f});
}

void CurvedChanger::Start() {
    curvedOn = !curvedOn;
    if (!cameraController) cameraController = run_().camera.Get();
}

void CurvedChanger::Update() {
    // A world that stops with the player stays bent as it was: nothing drifts on
    // a still screen.
    const PlayerController* player = run_().player.Get();
    if (stopCurving || !player || !player->CanMove() || !curvedController) return;
    if (!curvedOn) {
        curvedController->SetBend(glm::vec3(0.f));
        return;
    }
    time += engine::Runtime::Current().time().deltaTime;
    const float phase = glm::radians(speed * time);
    curvedController->SetBend({maximumX * std::cos(phase), maximumY * std::sin(phase), 0.f});
}

void CurvedChanger::TurnOnOffCurved() {
    curvedOn = !curvedOn;
}

void CurvedChanger::TurnOnOffCurved(bool toTurnOff) {
    // A new fade takes over from one still running, so the two never fight over
    // the amplitudes.
    StopRoutine(fade_);
    fade_ = StartRoutine(Floatwell::Utils::ShortTween::Play(1.f, [this, toTurnOff](float v) {
        if (toTurnOff) {
            maximumX = SmoothStep(cachedMaximumX, 0.f, v);
            maximumY = SmoothStep(cachedMaximumY, 0.f, v);
        } else {
            maximumX = SmoothStep(0.f, cachedMaximumX, v);
            maximumY = SmoothStep(0.f, cachedMaximumY, v);
        }
    }));
}
