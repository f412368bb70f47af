#include "game/spawning/block_item.hpp"

#include "engine/render/particle_system.hpp"
#include "game/core/score_manager.hpp"

void BlockItem::ResetItem() {
    gameObject().SetActive(false);
}

void BurstItem(engine::GameObject* globoObj, engine::ParticleSystem* globoPart) {
    if (globoObj) globoObj->SetActive(false);
    if (globoPart) globoPart->Play();
}

void CollectableItem::Collect() {
    if (hasBeenCollected) return;
    if (auto* score = Floatwell::Core::ScoreManager::Instance()) score->AddCoins(spawnId);
    hasBeenCollected = true;
}

void CollectableItem::ResetItem() {
    BlockItem::ResetItem();
    hasBeenCollected = false;
}

void CollectableItem::OnEnable() {
    if (globoObj) globoObj->SetActive(true);
}

void CollectableItem::OnCloned(const engine::CloneMap& map) {
    globoObj = map.Remap(globoObj);
    globoPart = map.Remap(globoPart);
}

void DamagingItem::OnEnable() {
    if (globoObj) globoObj->SetActive(true);
}

void DamagingItem::OnCloned(const engine::CloneMap& map) {
    globoObj = map.Remap(globoObj);
    globoPart = map.Remap(globoPart);
}
