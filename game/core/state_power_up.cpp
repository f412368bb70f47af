#include <algorithm>

#include "game/audio/audio_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/scenes/short_tween.hpp"

namespace Floatwell::Core {

StatePowerUp::StatePowerUp(StateManager& manager, const std::vector<PowerUpData>& powerUpsData)
    : State(manager) {
    for (const PowerUpData& data : powerUpsData) powerUpsDataByType[data.powerUpType] = data;
}

float StatePowerUp::Duration(float timeToDisable, float songLength, float songPlayed) {
    // A song of 2 s or less (or none) leaves no time for a power-up: past its end the two
    // negative factors below would multiply into a positive time.
    if (songLength <= kSongTail) return 0;
    const float d = (1.f - songPlayed / songLength) * (songLength - kSongTail);
    return std::clamp(d, 0.f, std::max(0.f, timeToDisable));
}

// Unlike the other states, entering does not run the common reset: the run goes on.
void StatePowerUp::SetState() {
    RunHooks& run = manager_.Run();
    run.ClearPlayerHasUsedPowerUp();
    manager_.MakeCurrent(this);
    auto it = powerUpsDataByType.find(currentPowerUpType);
    const PowerUpData* data = it == powerUpsDataByType.end() ? nullptr : &it->second;
    run.ShowPowerUpOnHud(true, data ? data->powerUpSprite : std::string());
    run.ApplyPowerUpEffect();
    const float timeToDisable = data ? static_cast<float>(data->timeToDisable) : 0.f;
    powerUpCountDown = timeToDisable;

    const float timeRunning = run.PlayerTimeRunning();
    auto* audio = AudioManager::Instance();
    const AudioManager::SongClock song =
        audio ? audio->RunSongClock(timeRunning) : AudioManager::SongClock{timeRunning, 0.f};
    const float duration = Duration(timeToDisable, song.length, song.played);
    StatePowerUp* self = this;
    manager_.powerUpTimer =
        manager_.StartRoutine(Utils::ShortTween::Play(duration, [self, duration](float v) {
            self->powerUpCountDown = duration * (1.f - v);
            if (v >= 1.f) self->DisableState();
        }));
}

void StatePowerUp::DisableState() {
    RunHooks& run = manager_.Run();
    run.ShowPowerUpOnHud(false, std::string());
    run.DisablePowerUpEffect();
    // The common reset stops this second too: a run left meanwhile must not come back as
    // the current state in the menu.
    if (StateManager* manager = StateManager::Instance()) {
        // The routine runs on the manager, so the manager outlives it.
        manager->returnToGame = manager->StartRoutine(manager->DoActionAfterDelay(1.f, [manager] {
            if (manager->stateGame) manager->Request(*manager->stateGame, false);
        }));
    }
}

}  // namespace Floatwell::Core
