#pragma once
// A ribbon left behind by a moving object: points are dropped as it moves and fade away after
// `time` seconds (game time).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace engine {

class TrailRenderer : public Component {
public:
    FLOATWELL_COPYABLE(TrailRenderer)
    ~TrailRenderer() override;

    float time = 0.4f;
    float startWidth = 2.f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.5f;
    bool emitting = true;

    struct Point {
        glm::vec3 position;
        float age;
    };
    const std::vector<Point>& points() const { return points_; }
    // Drops every point (a pooled object moved to a new place must not streak across).
    void Clear() { points_.clear(); }

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;
};

}  // namespace engine
