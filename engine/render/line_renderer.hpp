#pragma once
// A line through points, drawn as a ribbon that faces the camera, its width and colour blended
// from start to end.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace engine {

class LineRenderer : public Component {
public:
    FLOATWELL_COPYABLE(LineRenderer)
    ~LineRenderer() override;

    float startWidth = 1.f;
    float endWidth = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Points in world space, or in this object's space.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (with a warning), as a missed point should not crash a run.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }
    // The points in world space.
    void WorldPositions(std::vector<glm::vec3>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
