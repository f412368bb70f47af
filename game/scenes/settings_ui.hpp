#pragma once
// Scrolls the gradient behind the settings: the texture offset of the material's "_MainTex"
// moves across once every `timeToCompleteGradientAnimation` seconds and starts over.

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

class SettingsUI : public engine::Component {
public:
    FLOATWELL_COPYABLE(SettingsUI)

    engine::MaterialPtr gradientMat;
    float timeToCompleteGradientAnimation = 10.f;
    float timer = 0;

    void Update() override;
};
