#pragma once
// A cubic Bezier curve between two anchors, sampled into points, and an object carried along
// the samples over a given time (the finish screen's flying coins, one curve per coin). The
// carried object moves uniformly in samples, not in distance: it slows where samples bunch.

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

// The points are objects (weak references read as null once destroyed); their transforms are
// what the curve reads and moves.

class BezierCurves : public engine::Behaviour {
public:
    std::array<engine::Ref<engine::GameObject>, 4> controlPoints;
    int controlPointsAmount = 20;  // samples along the curve, at least 2
    engine::Ref<engine::GameObject> startAnchor, endAnchor;
    engine::Ref<engine::GameObject> objectToMove;
    std::vector<glm::vec3> positions;

    // SetAnchorPoints, then the samples.
    void Init();
    // Control point 0 goes to the start anchor, control point 3 to the end anchor.
    void SetAnchorPoints();
    // Fills `positions` with `_controlPoints` samples of the curve (named for the old curve kind;
    // it is a Bezier curve: through points 0 and 3, pulled by 1 and 2).
    void CreateCatmullRomCurve(int _controlPoints);
    // Carries objectToMove from the start anchor along the samples over `_time` seconds of game
    // time; `_onSuccess` runs once, on the last sample.
    engine::RoutineHandle FollowPath(float _time, std::function<void()> _onStart = {},
                                     std::function<void()> _onSuccess = {});

    // The point of the curve P0..P3 at t by repeated blending.
    static glm::vec3 Point(const std::array<glm::vec3, 4>& p, float t);
    // Where along `samples` a follower is at tween value v (0..1).
    static glm::vec3 Sample(const std::vector<glm::vec3>& samples, float v);
};
