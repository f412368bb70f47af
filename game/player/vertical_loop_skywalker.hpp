#pragma once
// The rider of a vertical loop (the slide turning head over heels). Dormant until the player's
// vertical-loop entry hands it the player and calls Init(); then, every frame, it moves the
// player from point to point of the block's "Path" at a constant `speed`, carrying each leg's
// overshoot into the next so that no time is lost at the joints, and pitches it backwards: level
// up to point 7, 12 degrees a leg after it, one whole turn at point 37. Past its last point it
// carries on along world z at its speed.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "game/core/run_owner.hpp"

class VerticalLoopSkywalker : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(VerticalLoopSkywalker)

    float speed = 10.f;
    std::vector<engine::Transform*> pathPoints;
    int pointsCount = 0;
    glm::vec3 playerPreviousPosition{0.f};
    engine::Transform* loopObjectTransform = nullptr;
    bool isActive = false;
    int index = 0;
    float time = 0.f;
    float counter = 0.f;
    float counterOffset = 0.f;
    glm::vec3 previousPos{0.f};
    float previousAngle = 0.f, nextAngle = 0.f;

    // The pitch, in degrees, reached on arriving at point `pointIndex`.
    static float PitchAt(int pointIndex);
    // The radius of the turn the path makes, half the height its turning points span; 0 when
    // the path has no points that turn.
    float LoopRadius();

    // Begins the ride of `loopObjectTransform` at point 0.
    void Init();
    // One frame of the ride.
    void Advance(float dt);

    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // The run it plays in, kept from its first use.
    Floatwell::Core::RunLink run_;
    void Place();
    void EnsurePoints();
    bool pastLastPoint_ = false;
};
