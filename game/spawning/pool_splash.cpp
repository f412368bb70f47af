/*
 * Checks the player against a landing line each frame and, once it is reached, sets off the water,
 * the sound and the player's landing together. Enabling the block again rearms it.
 */
#include "game/spawning/pool_splash.hpp"

#include "engine/core/log.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"

void PoolSplash::OnEnable() {
    hasSplashed = false;
}

void PoolSplash::Update() {
    if (hasSplashed) return;
    PlayerController* player = run_().player.Get();
    if (!player) return;
    // A plain offset along world z: a block at z 1000 with splashZ 330 gives 1330.
    const float landZ = transform().position().z + splashZ;
    if (player->transform().position().z < landZ) return;
    hasSplashed = true;
    // The moment the run lands on its song's last downbeat: tools read it from the log.
    engine::Log::Info("Splash into the pool.");
    if (splash) {
        // Uses the line's z, since the player may already be past it on this frame.
        splash->transform().SetPosition(
            {player->transform().position().x, splash->transform().position().y, landZ});
        splash->Play();
    }
    AudioManager::PlaySound(SoundID::POOL_SPLASH, false);
    player->LandInPool();
}

void PoolSplash::OnCloned(const engine::CloneMap& map) {
    splash = map.Remap(splash);
}
