#include "game/core/state_manager.hpp"

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/difficulty_speed.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

namespace Floatwell::Core {

namespace {
void SetMusicPitch(float pitch) {
    if (auto* audio = AudioManager::Instance())
        if (audio->musicAudioSource) audio->musicAudioSource->pitch = pitch;
}

int PowerUpAmountKey(size_t i) { return static_cast<int>(INT_Data::POWER_UP_1_AMOUNT) + static_cast<int>(i); }
int PowerUpSetKey(size_t i) { return static_cast<int>(BOOL_Data::POWER_UP_1_INITIAL_AMOUNT_SET) + static_cast<int>(i); }
}  // namespace

void State::SetState() {
    manager_.ResetGameIndexes();
    if (manager_.powerUpTimer.IsRunning()) manager_.StopRoutine(manager_.powerUpTimer);
    if (!StateManager::returnBlocksToPool || !StateManager::returnBlocksToPool()) {
        engine::Log::Info("Error: SpanwerManager.spawner is null");
    }
}

void StateMenu::SetState() {
    State::SetState();
    manager_.MakeCurrent(this);
}

void StateGame::SetState() {
    State::SetState();
    manager_.MakeCurrent(this);
}

void StatePlayAgain::SetState() {
    State::SetState();
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        SceneLoadingConfig game = scenes->Config(SceneNames::GamePruebaLoop);
        scenes->StartRoutine(scenes->LoadScene(
            game, game.loadMode,
            [](engine::AsyncOperation&) {
                auto* levels = BlockLevelsManager::Instance();
                BlockLevel* level = levels ? levels->CurrentBlockLevel() : nullptr;
                if (!level) return;
                // An easy replay leaves the time scale to the player's own difficulty set-up.
                const DifficultySpeed speed = SpeedOf(level->blockDifficult);
                SetMusicPitch(speed.musicPitch);
                if (StateManager::setPlayerMovementSpeed)
                    StateManager::setPlayerMovementSpeed(230.f);
                if (level->blockDifficult != BlockDifficult::EASY)
                    engine::Time::SetTimeScale(speed.timeScale);
            },
            nullptr, true, true, true));
    }
    manager_.MakeCurrent(this);
}

void StateFinish::SetState() {
    UpdateScore();
    auto* scenes = ScenesTransitionsManager::Instance();
    if (!scenes) return;
    StateManager* manager = &manager_;
    scenes->StartRoutine(scenes->LoadScene(
        scenes->Config(SceneNames::FinalLevel), engine::LoadSceneMode::Single, nullptr,
        [manager] {
            // The common reset, once the covering half of the transition hides the run.
            manager->ResetGameIndexes();
            if (manager->powerUpTimer.IsRunning()) manager->StopRoutine(manager->powerUpTimer);
            if (!StateManager::returnBlocksToPool || !StateManager::returnBlocksToPool())
                engine::Log::Info("Error: SpanwerManager.spawner is null");
        },
        true, true, true));
}

void StateFinish::UpdateScore() {
    auto* levels = BlockLevelsManager::Instance();
    auto* score = ScoreManager::Instance();
    if (!levels || !score) return;
    const int level = levels->currentLevelIndex;
    const int best = SaveDataManager::GetLevelScore(level);
    if (best == 0 || best < score->CurrentScore) SaveDataManager::SetLevelScore(level, score->CurrentScore);
}

void StateFinish::UpdateCoins() {
    auto* score = ScoreManager::Instance();
    const int earned = score ? score->CurrentCoins : 0;
    AnalyticsManager::ParameterList extra{
        AnalyticsManager::ParameterWrapper("Level", std::string(EnumName(SaveDataManager::selectedSongID))),
        AnalyticsManager::ParameterWrapper("Difficulty", std::string(EnumName(SaveDataManager::selectedSongDifficulty)))};
    SaveDataManager::SetData(INT_Data::COINS, SaveDataManager::GetData(INT_Data::COINS) + earned, "LEVEL REWARD", true,
                             &extra);
}

void StatePowerUp::SetState() { manager_.MakeCurrent(this); }

void StateManager::AfterManagersInit() {
    stateMenu = std::make_unique<StateMenu>(*this);
    stateGame = std::make_unique<StateGame>(*this);
    stateFinish = std::make_unique<StateFinish>(*this);
    statePlayAgain = std::make_unique<StatePlayAgain>(*this);
    statePowerUp = std::make_unique<StatePowerUp>(*this);
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        engine::Ref<StateManager> self = this;
        scenes->OnSceneLoaded.push_back([self](const SceneLoadingConfig& c) {
            if (self) self->OnSceneLoaded(c);
        });
    }
}

void StateManager::RiseEvents() { SetPowerUpsAmount(); }

void StateManager::MakeCurrent(State* state) {
    currentState = state;
    engine::events::Emit(engine::events::EventKind::STATE,
                         {{"name", std::string(EnumName(state->GetStateType()))}});
}

void StateManager::OnSceneLoaded(const SceneLoadingConfig& sceneConfig) {
    if (sceneConfig.sceneName == SceneNames::MainMenu) {
        stateMenu->SetState();
    } else if (sceneConfig.sceneName == SceneNames::GamePruebaLoop) {
        BlockLevelsManager::songIsFinished = false;
        if (findRunObjects) findRunObjects();
        stateGame->SetState();
        if (layOutFirstBlocks) layOutFirstBlocks();
    }
}

void StateManager::ResetGameIndexes() {
    if (auto* levels = BlockLevelsManager::Instance()) levels->ResetRunState();
    if (resetPlayer) resetPlayer();
    if (resetCurvedChanger) resetCurvedChanger();
    AudioManager::StopSounds();
    AudioManager::StopMusic();
}

void StateManager::SetPowerUpsAmount() {
    for (size_t i = 0; i < powerUpsData.size() && i < 4; ++i) {
        auto amount = static_cast<INT_Data>(PowerUpAmountKey(i));
        auto set = static_cast<BOOL_Data>(PowerUpSetKey(i));
        if (SaveDataManager::GetData(amount) == 0 && !SaveDataManager::GetData(set)) {
            SaveDataManager::SetData(amount, powerUpsData[i].initialAmount, "", false, nullptr);
        }
    }
}

}  // namespace Floatwell::Core
