#pragma once
// Keeps an object a fixed distance ahead of the player along the slide, on the slide's centre
// line: the reveal volume rides this way. It follows in LateUpdate, after the player has moved,
// so the next physics step sweeps it over the whole way the player went.

#include "engine/core/component.hpp"

class RideAhead : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(RideAhead)
    engine::Ref<engine::GameObject> target;
    float ahead = 0.f;  // world units along +z

    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow() {
        engine::GameObject* t = target.Get();
        if (!t) return;
        const glm::vec3 p = t->transform().position();
        transform().SetPosition({0.f, p.y, p.z + ahead});
    }
};
