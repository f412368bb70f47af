#include "game/spawning/spawn_trigger.hpp"

#include "engine/physics/physics.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/run_state.hpp"
#include "game/spawning/block_item_type.hpp"

namespace {


void ShowFirstChild(engine::GameObject& item) {
    if (item.childCount() > 0) item.GetChild(0)->SetActive(true);
}

}  // namespace

void SpawnTrigger::Update() {
    if (distanceAhead == 0.f) return;
    const PlayerController* player = PlayerController::instance;
    if (!player) return;
    const glm::vec3 at = player->transform().position();
    transform().SetPosition({0.f, at.y, at.z + distanceAhead});
}

void SpawnTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& item = other.gameObject();
    if (item.CompareTag(kCollectableTag) || item.CompareTag(kDamageTag)) {
        ShowFirstChild(item);
    } else if (item.CompareTag(kPowerUpTag) && !spawning::InPowerUpState()) {
        ShowFirstChild(item);
    }
}
