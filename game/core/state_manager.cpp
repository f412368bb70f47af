/*
 * Carries the game between menu, run, replay and finish, and clears what one run leaves before the
 * next. Two paths change the state: a loaded scene enters its state at once through OnSceneLoaded,
 * while calls to Request wait in a small queue that StateChangePoint empties once a frame. State
 * entries call back into the manager for the common reset and for MakeCurrent, which sets
 * currentState and emits the event. AfterManagersInit must come before any of this, since it
 * creates the state objects the rest dereferences.
 */
#include "game/core/state_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/song_identity.hpp"
#include "game/core/wallet.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/difficulty_speed.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

namespace Floatwell::Core {

namespace {

// Where the frame makes the state changes asked for during it.
class StateChangePoint final : public engine::FrameSystem {
public:
    // The runtime holds this system, not the manager, so it looks the manager up on each call and
    // does nothing while there is none.
    void AfterRoutines() override {
        if (StateManager* states = StateManager::Instance()) states->ApplyRequests();
    }
};

void SetMusicPitch(float pitch) {
    if (auto* audio = AudioManager::Instance())
        if (audio->musicAudioSource) audio->musicAudioSource->pitch = pitch;
}

// Counts up from the first kind's key: index 2 gives the key two past POWER_UP_1_AMOUNT. The index
// must stay below kMaxPowerUps, or the result may be some other stored value's key.
INT_Data PowerUpAmountKey(size_t i) {
    return static_cast<INT_Data>(static_cast<int>(INT_Data::POWER_UP_1_AMOUNT) +
                                 static_cast<int>(i));
}
BOOL_Data PowerUpSetKey(size_t i) {
    return static_cast<BOOL_Data>(static_cast<int>(BOOL_Data::POWER_UP_1_INITIAL_AMOUNT_SET) +
                                  static_cast<int>(i));
}
// Stops the build if a key is added or removed between the first and the fourth, which would make
// the index arithmetic above reach the wrong key.
static_assert(static_cast<int>(INT_Data::POWER_UP_4_AMOUNT) -
                  static_cast<int>(INT_Data::POWER_UP_1_AMOUNT) + 1 ==
              static_cast<int>(StateManager::kMaxPowerUps));
static_assert(static_cast<int>(BOOL_Data::POWER_UP_4_INITIAL_AMOUNT_SET) -
                  static_cast<int>(BOOL_Data::POWER_UP_1_INITIAL_AMOUNT_SET) + 1 ==
              static_cast<int>(StateManager::kMaxPowerUps));
}  // namespace

void State::SetState() {
    manager_.CommonReset();
}

void StateMenu::SetState() {
    State::SetState();
    manager_.MakeCurrent(this);
}

void StateGame::SetState() {
    State::SetState();
    manager_.MakeCurrent(this);
}

// The reset runs before the reload starts, and PLAY_AGAIN stays current until the loaded game
// scene reaches OnSceneLoaded, which enters the game state.
void StatePlayAgain::SetState() {
    State::SetState();
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        SceneLoadOptions options;
        options.onAfterLoaded = [](engine::AsyncOperation&) { AfterGameSceneLoaded(); };
        scenes->StartRoutine(
            scenes->LoadScene(scenes->Config(SceneNames::GamePruebaLoop), std::move(options)));
    }
    manager_.MakeCurrent(this);
}

void StatePlayAgain::AfterGameSceneLoaded() {
    RunHooks& run = CurrentRun().Hooks();
    run.DisableAllPooledUnits();
    auto* levels = BlockLevelsManager::Instance();
    BlockLevel* level = levels ? levels->CurrentBlockLevel() : nullptr;
    // Without a level the pooled units are still disabled, but pitch, speed and time scale stay as
    // they were.
    if (!level) return;
    const DifficultySpeed speed = SpeedOf(level->blockDifficulty);
    SetMusicPitch(speed.musicPitch);
    run.SetPlayerMovementSpeed(kReplayMovementSpeed);
    // An easy replay leaves the time scale to the player's own difficulty set-up.
    if (level->blockDifficulty != BlockDifficulty::EASY)
        engine::Time::SetTimeScale(speed.timeScale);
}

// The score is saved first, so it is kept even when no transitions manager exists to load the
// finish screen. MakeCurrent is not called, so the previous state stays current meanwhile.
void StateFinish::SetState() {
    UpdateScore();
    auto* scenes = ScenesTransitionsManager::Instance();
    if (!scenes) return;
    engine::Ref<StateManager> manager = &manager_;
    SceneLoadOptions options;
    options.loadMode = engine::LoadSceneMode::Single;  // the finish screen replaces the run
    // The common reset, once the covering half of the transition hides the run.
    options.onPreviousLoadingSceneEvent = [manager] {
        if (manager) manager->CommonReset();
    };
    scenes->StartRoutine(
        scenes->LoadScene(scenes->Config(SceneNames::FinalLevel), std::move(options)));
}

void StateFinish::UpdateScore() {
    auto* levels = BlockLevelsManager::Instance();
    auto* score = ScoreManager::Instance();
    if (!levels || !score) return;
    const int level = levels->currentLevelIndex;
    // With a stored best of 120, a score of 120 writes nothing and 150 replaces it.
    const int best = SaveDataManager::GetLevelScore(level);
    // A first run counts even with 0; an equal score is not written again.
    if (best == 0 || best < score->CurrentScore)
        SaveDataManager::SetLevelScore(level, score->CurrentScore);
}

void StateFinish::UpdateCoins() {
    auto* score = ScoreManager::Instance();
    const int earned = score ? score->CurrentCoins : 0;
    const LevelChoice& level = CurrentRun().choice;
    AnalyticsManager::ParameterList extra{
        AnalyticsManager::ParameterWrapper("Level", SongName(level.song)),
        AnalyticsManager::ParameterWrapper("Difficulty", std::string(EnumName(level.difficulty)))};
    Wallet::Earn(earned, "LEVEL REWARD", &extra);
}

void StateManager::AfterManagersInit() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!runtime.GetSystem<StateChangePoint>()) runtime.AddSystem<StateChangePoint>();
    stateMenu = std::make_unique<StateMenu>(*this);
    stateGame = std::make_unique<StateGame>(*this);
    stateFinish = std::make_unique<StateFinish>(*this);
    statePlayAgain = std::make_unique<StatePlayAgain>(*this);
    // StatePowerUp copies the entries here, so powerUpsData must be filled by now; later edits
    // would reach SetPowerUpsAmount but not this state.
    statePowerUp = std::make_unique<StatePowerUp>(*this, powerUpsData);
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        engine::Ref<StateManager> self = this;
        scenes->OnSceneLoaded.push_back([self](const SceneLoadingConfig& c) {
            if (self) self->OnSceneLoaded(c);
        });
    }
}

void StateManager::RaiseEvents() {
    SetPowerUpsAmount();
}

void StateManager::MakeCurrent(State* state) {
    currentState = state;
    engine::events::Event(engine::events::EventKind::STATE)
        .Field("name", EnumName(state->GetStateType()))
        .Emit();
}

// Only the last waiting request is compared: A, A is stored once, while A, B, A is stored as
// three. Asking to enter a state and asking to make it current count as different.
void StateManager::Request(State& state, bool enter) {
    if (requestCount_ > 0) {
        const StateRequest& last = requests_[requestCount_ - 1];
        if (last.state == &state && last.enter == enter) return;
    }
    if (requestCount_ == requests_.size()) {
        engine::Log::Error("Error: too many state changes in one frame; " +
                           std::string(EnumName(state.GetStateType())) + " is dropped");
        return;
    }
    requests_[requestCount_++] = {&state, enter};
}

void StateManager::ApplyRequests() {
    // A state entered here may ask for another (none does today): that one waits for the next
    // frame's turn, after the ones asked before it.
    const size_t count = requestCount_;
    for (size_t i = 0; i < count; ++i) {
        const StateRequest request = requests_[i];
        if (request.enter)
            request.state->SetState();
        else
            MakeCurrent(request.state);
    }
    // Moves requests added during the loop to the front. With 2 taken and 1 added, slot 2 moves to
    // slot 0 and the count drops from 3 to 1.
    std::copy(requests_.begin() + static_cast<std::ptrdiff_t>(count),
              requests_.begin() + static_cast<std::ptrdiff_t>(requestCount_), requests_.begin());
    requestCount_ -= count;
}

void StateManager::OnSceneLoaded(const SceneLoadingConfig& sceneConfig) {
    if (sceneConfig.sceneName == SceneNames::MainMenu) {
        stateMenu->SetState();
    } else if (sceneConfig.sceneName == SceneNames::GamePruebaLoop) {
        if (auto* levels = BlockLevelsManager::Instance()) levels->songIsFinished = false;
        // The order matters: the run's objects are found before the entry's reset reaches for
        // them, and the first blocks are laid out after it, because the reset returns blocks to
        // the pool.
        Run().FindRunObjects();
        stateGame->SetState();
        Run().LayOutFirstBlocks();
    }
}

void StateManager::CommonReset() {
    ResetGameIndexes();
    if (powerUpTimer.IsRunning()) StopRoutine(powerUpTimer);
    if (returnToGame.IsRunning()) StopRoutine(returnToGame);
    if (!Run().ReturnBlocksToPool()) engine::Log::Info("Error: SpanwerManager.spawner is null");
}

void StateManager::ResetGameIndexes() {
    if (auto* levels = BlockLevelsManager::Instance()) levels->ResetRunState();
    Run().ResetPlayer();
    Run().ResetCurvedChanger();
    AudioManager::StopSounds();
    AudioManager::StopMusic();
}

void StateManager::SetPowerUpsAmount() {
    // Nothing sets the "initial amount set" flags, so every boot refills a stock that is 0.
    for (size_t i = 0; i < powerUpsData.size() && i < kMaxPowerUps; ++i) {
        // An initialAmount of 1 turns a stored 0 into 1 and leaves a stored 3 alone.
        if (SaveDataManager::GetData(PowerUpAmountKey(i)) == 0 &&
            !SaveDataManager::GetData(PowerUpSetKey(i)))
            SaveDataManager::SetData(PowerUpAmountKey(i), powerUpsData[i].initialAmount, "", false,
                                     nullptr);
    }
}

// The action is taken by value because the coroutine's frame must own it through the wait; a
// reference could outlive the caller's function object.
engine::Routine StateManager::DoActionAfterDelay(float _delay, std::function<void()> _action) {
    co_await engine::Seconds{_delay};
    if (_action) _action();
}

}  // namespace Floatwell::Core
