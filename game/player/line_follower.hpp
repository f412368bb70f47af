#pragma once
// Scenery that walks along a drawn line: straight from point to point ("clumsy"), or smoothly
// round each corner on a curve from the middle of the leg before it to the middle of the leg
// after it. A seagull or a blimp above the slide follows one.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class LineRenderer;
}

class LineFollower : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(LineFollower)

    static constexpr int kMaxWayPoints = 500;

    float speed = 10.f;
    engine::LineRenderer* lineToFollow = nullptr;
    bool justOnce = true;
    bool completed = false;
    bool smooth = false;
    int iterations = 10;
    int i = 1;
    std::vector<glm::vec3> wayPoints;
    int currentPoint = 0;

    glm::vec3 Previous(int index) const;
    glm::vec3 Current(int index) const;
    glm::vec3 Next(int index) const;
    void IncreaseIndex();
    void FollowClumsy();
    void FollowSmooth();

    void OnEnable() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // Up to kMaxWayPoints of the line's points, as world positions, into wayPoints.
    void CopyLine();

    const engine::LineRenderer* copiedFrom_ = nullptr;  // the line wayPoints came from
};

// Carries its object along an arc from `sunrise` to `sunset` once StartJumpMove() is called: a
// fish leaping from marker to marker beside the slide.
class JumpToObject : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(JumpToObject)

    engine::Transform* sunrise = nullptr;
    engine::Transform* sunset = nullptr;
    float journeyTime = 1.f;
    float vertValue = 1.f;
    float startTime = 0.f;
    bool startMove = false;

    void StartJumpMove();
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;
};
