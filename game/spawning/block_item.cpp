/*
 * Handles how a pooled piece on a block is taken, burst and made ready for reuse. A burst hides
 * only the visible body, so the piece itself stays active until ResetItem switches it off, and the
 * next enable shows the body again.
 */
#include "game/spawning/block_item.hpp"

#include "engine/render/particle_system.hpp"
#include "game/core/score_manager.hpp"

void BlockItem::ResetItem() {
    gameObject().SetActive(false);
}

void BurstItem(engine::GameObject* visibleBody, engine::ParticleSystem* burstEffect) {
    if (visibleBody) visibleBody->SetActive(false);
    if (burstEffect) burstEffect->Play();
}

void CollectableItem::Collect() {
    if (hasBeenCollected) return;
    if (auto* score = Floatwell::Core::ScoreManager::Instance()) score->AddCoins(spawnId);
    // Set even without a score manager, so the coin counts as taken until ResetItem clears the
    // flag.
    hasBeenCollected = true;
}

void CollectableItem::ResetItem() {
    BlockItem::ResetItem();
    hasBeenCollected = false;
}

void CollectableItem::OnEnable() {
    if (visibleBody) visibleBody->SetActive(true);
}

void CollectableItem::OnCloned(const engine::CloneMap& map) {
    visibleBody = map.Remap(visibleBody);
    burstEffect = map.Remap(burstEffect);
}

void DamagingItem::OnEnable() {
    if (visibleBody) visibleBody->SetActive(true);
}

void DamagingItem::OnCloned(const engine::CloneMap& map) {
    visibleBody = map.Remap(visibleBody);
    burstEffect = map.Remap(burstEffect);
}
