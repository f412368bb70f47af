#pragma once
// The reveal volume: a trigger volume that rides ahead of the player. Items are laid out with
// their first child hidden and show it as they reach this volume, so the slide fills in just
// ahead of the character instead of all at once.

#include "engine/core/component.hpp"

namespace engine {
class Collider;
}

class SpawnTrigger : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(SpawnTrigger)

    void OnTriggerEnter(engine::Collider& other) override;
};
