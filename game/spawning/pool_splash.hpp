#pragma once
// The splash of the pool block: a burst of water goes up, with its sound, once when the player
// comes down into the pool, each time the pool block is placed; the player then cheers afloat.

#include "engine/core/component.hpp"
#include "game/core/run_owner.hpp"

namespace engine {
class ParticleSystem;
}

class PoolSplash : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(PoolSplash)

    engine::ParticleSystem* splash = nullptr;
    // Local z on the block where the character lands.
    float splashZ = 330.f;
    bool hasSplashed = false;

    void OnEnable() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // The run it plays in, kept from its first use.
    Floatwell::Core::RunLink run_;
};
