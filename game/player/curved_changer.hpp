#pragma once
// Swings the world's bend around a slow circle while the run is under way, so the slide ahead
// curves left, up, right and down in turn. The bend freezes wherever it is whenever the player
// stands still (before the start, after a hit, at the end), so a stopped world never drifts.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "game/core/run_owner.hpp"

namespace engine {
class WorldBendController;
}

class CameraController;

class CurvedChanger : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(CurvedChanger)
    engine::WorldBendController* curvedController = nullptr;
    // Bend amplitudes: world units of push at 100 units ahead of the camera.
    float maximumX = 0.f;
    float maximumY = 0.f;
    float cachedMaximumX = 0.f;
    float cachedMaximumY = 0.f;
    // Authored inverted: the first frame flips it, so an authored false means curving.
    bool curvedOn = false;
    bool stopCurving = false;
    float speed = 1.f;  // degrees of phase per second of game time
    float time = 0.f;
    CameraController* cameraController = nullptr;

    // For buttons and events: flips `curvedOn`.
    void TurnOnOffCurved();
    // Fades the amplitudes out (true) or back in (false) over one second with a smooth step.
    void TurnOnOffCurved(bool toTurnOff);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The run it plays in, kept from its first use.
    Floatwell::Core::RunLink run_;
    engine::RoutineHandle fade_;
};
