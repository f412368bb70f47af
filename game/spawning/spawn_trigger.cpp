/*
 * Switches on the first child of a collectable or damage item entering the volume, and of a
 * power-up unless InPowerUpState() holds.
 */
#include "game/spawning/spawn_trigger.hpp"

#include "engine/physics/physics.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/run_state.hpp"

namespace {

void ShowFirstChild(engine::GameObject& item) {
    // Items without children are passed over.
    if (item.childCount() > 0) item.GetChild(0)->SetActive(true);
}

}  // namespace

void SpawnTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& item = other.gameObject();
    if (item.CompareTag(kCollectableTag) || item.CompareTag(kDamageTag)) {
        ShowFirstChild(item);
    } else if (item.CompareTag(kPowerUpTag) && !spawning::InPowerUpState()) {
        ShowFirstChild(item);
    }
}
