#pragma once
// The rider of a single loop (the slide winding round its own axis like a corkscrew). It sits on
// the loop block, dormant until the player's loop entry hands it the player; then, every frame,
// it carries the player forward along world z at `speed`, places it on the block's "Path"
// between the two points around it and rolls it so that its feet point away from the loop's
// centre. Past the last point it keeps going straight along z.
//
// It rides on the frame, not on the physics step: at 50 steps a second a 60 Hz screen would see
// the rider stand still one frame in six. The place and roll are a function of z alone, so the
// ride follows the same path at any frame rate; the trigger volumes still see the whole way the
// rider moved between two physics steps.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/run_geometry.hpp"

class LoopSkywalker : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(LoopSkywalker)

    // Every difficulty rides a single loop at this speed along z: the block templates carry it
    // and the loop entry hands it to the rider again.
    static constexpr float kRideSpeed = run_geometry::kLoopRiderSpeed;

    float speed = 10.f;
    // In increasing world z; filled from the child "Path" on the first frame when empty.
    std::vector<engine::Transform*> pathPoints;
    int pointsCount = 0;
    glm::vec2 center{0.f};
    glm::vec3 playerPreviousPosition{0.f};
    engine::Transform* loopObjectTransform = nullptr;
    bool isActive = false;

    // Half-way between the smallest and the largest world x of the points, at the height of the
    // (first) point with the smallest x.
    glm::vec2 GetLoopCenter() const;
    // The point that ends the segment holding the moved object's z (a z exactly on a point
    // belongs to the segment ending there); 0 before the first point, the last past the end.
    int GetCurrentPoint() const;
    // One stretch of the ride, `step` seconds of game time long.
    void Step(float step);

    // The roll, in degrees in [0, 360), that turns world up onto `toCentre`.
    static float RollTowards(glm::vec2 toCentre);

    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // The run it plays in, kept from its first use.
    Floatwell::Core::RunLink run_;
    bool started_ = false;
};

// Fills `points` from the child "Path" of `owner`, in child order.
void FillPathPoints(engine::GameObject& owner, std::vector<engine::Transform*>& points);
// Empties `points` with room for the owner's "Path" points: done when a block is copied, while
// the run loads, so filling them on the block's first frame allocates nothing.
void ReservePathPoints(engine::GameObject& owner, std::vector<engine::Transform*>& points);
