#pragma once
// Scene-wide look: fog, ambient and sun light, and the bend of the world ahead of the camera.
// One set per app, read by every world shader each frame.

#include <glm/glm.hpp>

#include "engine/render/material.hpp"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.75f, 0.88f, 0.97f, 1.f};
    float fogDensity = 0.0012f;  // exponential modes
    float fogStartDistance = 500.f;
    float fogEndDistance = 1600.f;
    Color ambientLight{0.55f, 0.58f, 0.62f, 1.f};
    Color sunColor{0.85f, 0.83f, 0.78f, 1.f};
    glm::vec3 sunDirection{-0.3f, -0.8f, 0.5f};  // the way the light travels
    // World units the world is pushed per (100 units ahead of the camera)^2: x sideways, y up.
    glm::vec3 worldBend{0.f};

    static RenderSettings& Current();
    // Back to the defaults (tests, and a scene that wants a clean start).
    static void Reset();
};

}  // namespace engine
