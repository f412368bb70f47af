#pragma once
// A trail for an interface object: a few fading, shrinking copies of its image that follow the
// positions it had over the last `time` seconds. Interface objects are drawn over the world, so
// a world trail would vanish behind the panels; this one is drawn with them.
//
// The copies are the object's siblings placed just before it, so they draw beneath it. No
// allocation after Awake: the history is a fixed ring.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Image;
}

class UiTrail : public engine::Behaviour {
public:
    static constexpr int kGhosts = 6;
    float time = 0.18f;      // seconds of game time the trail reaches back
    float endScale = 0.35f;  // the oldest copy's size relative to the object
    float startAlpha = 0.6f;

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Forgets where the object has been (a coin sent back to the start must not streak).
    void Clear();

private:
    struct Mark {
        glm::vec3 position;
        float age;
    };
    static constexpr int kHistory = 32;
    std::array<Mark, kHistory> history_{};
    int head_ = 0, count_ = 0;
    std::array<engine::Ref<engine::Image>, kGhosts> ghosts_;
    void ShowGhosts(bool shown);
};
