#pragma once
// The flash of a hit: the whole screen goes white for an instant and fades out, over the run
// and under the HUD's panels. The player controller asks for it when an obstacle ends the run;
// while a flash lives it answers that call.

#include "engine/core/component.hpp"

namespace engine {
class Image;
}

class HitFlash : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;  // full screen, transparent until a flash

    static constexpr float kAlpha = 0.8f;
    static constexpr float kSeconds = 0.35f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Flash();

private:
    float left_ = 0.f;
};
