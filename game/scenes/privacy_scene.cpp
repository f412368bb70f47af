/*
 * Records the player's acceptance in the save, with a click sound, on the first call only.
 */
#include "game/scenes/privacy_scene.hpp"

#include "game/audio/audio_manager.hpp"
#include "game/core/save_data_manager.hpp"

void PrivacyScene::AcceptPrivacyPolicy() {
    if (once) return;
    once = true;
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    SaveDataManager::SetData(BOOL_Data::PRIVACY_POLICY_SHOWN, true);
}
