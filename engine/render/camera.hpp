#pragma once
// A perspective camera looking along its object's forward axis (+z). Cameras draw in order of
// depth, lowest first; the interface is drawn over all of them.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Camera : public Component {
public:
    FLOATWELL_COPYABLE(Camera)
    ~Camera() override;

    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 3000.f;
    Color backgroundColor{0.53f, 0.78f, 0.94f, 1.f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0.f;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (origin bottom left) and the distance in front of the camera in z.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    // The enabled camera tagged "MainCamera", else the first enabled one; null without any.
    static Camera* main();
    static const std::vector<Camera*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
