#pragma once
// A burst of sparkles for the interface: on Play a ring of small images flies out from the
// object's centre, shrinking and fading. The finish screen plays it where the coins land. Made
// of interface images so it draws over the panels, with the particle system's calls.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace engine {
class Image;
}

class UiBurst : public engine::Behaviour {
public:
    static constexpr int kSparks = 10;
    engine::SpritePtr sprite;
    float lifetime = 0.45f;  // seconds of game time
    float distance = 120.f;  // canvas units the sparks travel
    float size = 44.f;

    void Awake() override;
    void Update() override;
    void Play();
    // Stops the burst; with `clear` its sparks vanish at once.
    void Stop(bool clear = true);
    bool isPlaying() const { return playing_; }

private:
    std::array<engine::Ref<engine::Image>, kSparks> sparks_;
    float age_ = 0;
    bool playing_ = false;
};
