#pragma once
// The drag-to-start gate: the run begins only once the finger has moved across the screen for a
// quarter of a second of game time in one press. Then the countdown plays and, 3.34 s later,
// the player moves, the camera swings into its running pose and the song starts, ahead of the
// run by the player's audio offset. It is the only place that lets the player move.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "game/core/run_owner.hpp"

class Dragging : public engine::Behaviour {
public:
    float draggingTime = 0;
    float draggingTimeToStart = 0.25f;
    float timeToWaitToMove = 3.34f;
    glm::vec2 previousMousePos{0}, nextMousePos{0};
    bool draggingPhaseCompleted = false;
    bool pressBeganOnWidget = false;

    void Awake() override;
    void Update() override;

    // The countdown, run on the player controller's object.
    static engine::Routine TimeToStartMove(float timeToWaitToMove);

private:
    // The run it plays in, kept from its first use.
    Floatwell::Core::RunLink run_;
};
