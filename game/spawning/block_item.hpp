#pragma once
// The items a block carries: coins to collect, obstacles to avoid, power-ups. Each is a pooled
// piece whose first child is the part the reveal volume shows as it comes near; coins and
// obstacles also carry their visible body (visibleBody) and the burst played when they are taken
// or smashed (burstEffect). The player's pickup cast finds them by tag and calls the reactions.

#include <glm/vec3.hpp>

#include "game/core/state_manager.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/unit.hpp"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class BlockItem : public Unit {
public:
    FLOATWELL_COPYABLE(BlockItem)

    // Before the item goes back to its pool.
    virtual void ResetItem();
};

// Hides the visible body and plays the burst, for a coin taken or an obstacle smashed.
void BurstItem(engine::GameObject* visibleBody, engine::ParticleSystem* burstEffect);

class CollectableItem : public BlockItem {
public:
    FLOATWELL_COPYABLE(CollectableItem)

    BlockItemType blockItemType = BlockItemType::COLLECTABLE;
    engine::GameObject* visibleBody = nullptr;
    engine::ParticleSystem* burstEffect = nullptr;
    bool hasBeenCollected = false;

    // Adds the coin's value once; a second contact adds nothing.
    void Collect();
    void ResetItem() override;
    // A coin taken from its pool shows its body again.
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class DamagingItem : public BlockItem {
public:
    FLOATWELL_COPYABLE(DamagingItem)

    BlockItemType blockItemType = BlockItemType::DAMAGING;
    engine::GameObject* visibleBody = nullptr;
    engine::ParticleSystem* burstEffect = nullptr;

    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class PowerUpItem : public BlockItem {
public:
    FLOATWELL_COPYABLE(PowerUpItem)

    BlockItemType blockItemType = BlockItemType::POWER_UP;
    Floatwell::Core::StatePowerUp::PowerUpType powerUpType =
        Floatwell::Core::StatePowerUp::PowerUpType::DESTROY_OBJECTS;
};

class NoneItem : public BlockItem {
public:
    FLOATWELL_COPYABLE(NoneItem)

    BlockItemType blockItemType = BlockItemType::NONE;
};
