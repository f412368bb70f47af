/*
 * Moves the player's preferences between SaveDataManager and the units the game uses. The two
 * switches live twice, as live flags on AudioManager and as inverted entries in the save;
 * SaveDataManager::Init calls ApplyStoredSwitches after loading to bring the flags into line.
 */
#include "game/core/player_settings.hpp"

#include <cmath>

#include "game/audio/audio_manager.hpp"
#include "game/core/save_data_manager.hpp"

namespace {

constexpr float kPercent = 100.f;

int Stored(INT_Data id) {
    // Without a manager GetData would log and answer 0, a sensitivity of nothing; the bounds table
    // gives 100 instead.
    if (SaveDataManager::Instance()) return SaveDataManager::GetData(id);
    const IntDataBounds* bounds = BoundsOf(id);
    return bounds ? bounds->absent : 0;
}

bool Stored(BOOL_Data id) {
    return SaveDataManager::Instance() && SaveDataManager::GetData(id);
}

}  // namespace

float PlayerSettings::SteeringSensitivity() {
    return static_cast<float>(Stored(INT_Data::STEERING_SENSITIVITY_PERCENT)) / kPercent;
}

void PlayerSettings::SetSteeringSensitivity(float multiple) {
    // Rounded, not cut: 1.3 is stored as 130 even if the product falls just short.
    const int percent = static_cast<int>(std::lround(multiple * kPercent));
    if (percent == Stored(INT_Data::STEERING_SENSITIVITY_PERCENT)) return;
    SaveDataManager::SetData(INT_Data::STEERING_SENSITIVITY_PERCENT, percent);
}

int PlayerSettings::AudioOffsetMs() {
    return Stored(INT_Data::AUDIO_OFFSET_MS);
}

void PlayerSettings::SetAudioOffsetMs(int ms) {
    SaveDataManager::SetData(INT_Data::AUDIO_OFFSET_MS, ms);
}

double PlayerSettings::SongLeadSeconds() {
    // Dividing by 1000.0 keeps the fraction: 120 ms adds 0.12 s.
    return AudioOffsetMs() / 1000.0 + AudioManager::OutputLatencySeconds();
}

void PlayerSettings::SetMusicOn(bool on) {
    AudioManager::musicEnabled = on;
    SaveDataManager::SetData(BOOL_Data::MUSIC_MUTED, !on);
}

void PlayerSettings::SetSoundOn(bool on) {
    AudioManager::soundEnabled = on;
    SaveDataManager::SetData(BOOL_Data::SOUND_MUTED, !on);
}

void PlayerSettings::ApplyStoredSwitches() {
    AudioManager::musicEnabled = !Stored(BOOL_Data::MUSIC_MUTED);
    AudioManager::soundEnabled = !Stored(BOOL_Data::SOUND_MUTED);
}
