// The state machine, the power-up state and the run's score, on the managers a real boot makes:
// which scene load enters which state, what a replay sets per difficulty, the best-score rule,
// the power-up stock refill and the power-up's duration on game time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "tests/support/boot_managers.hpp"

using namespace Floatwell::Core;

namespace {

// Count compares whole lines, so this must match the logged text letter for letter, its spelling
// included.
constexpr const char* kNoSpawner = "Error: SpanwerManager.spawner is null";

// What the states asked of the run, in place of the game scene's objects.
struct RunRecord {
    // Tests set timeRunning, canMove, combo and hasSpawner, and the hooks answer with them. The
    // other fields take down what the states did; `trace` keeps the order of the steps, which
    // separate counters would lose.
    int playerResets = 0;
    float timeRunning = 0;
    float movementSpeed = 0;
    bool canMove = false;
    int combo = 0;
    bool hasSpawner = false;
    int blocksReturned = 0;
    std::vector<std::string> trace;
};

// Stands between the states and the run. The record is not owned and must outlive the hooks' use
// of it; as a base of the fixture it is destroyed only after the fixture's members.
class RecordedRun final : public RunHooks {
public:
    explicit RecordedRun(RunRecord& record) : r_(record) {}
    void ResetPlayer() override { ++r_.playerResets; }
    bool ReturnBlocksToPool() override {
        // Without a spawner the answer is false, and the reset that asked logs the spawner line
        // once. Tests use that line to count resets.
        if (!r_.hasSpawner) return false;
        ++r_.blocksReturned;
        return true;
    }
    void LayOutFirstBlocks() override { r_.trace.push_back("lay out"); }
    void DisableAllPooledUnits() override { r_.trace.push_back("re-park"); }
    void ApplyPowerUpEffect() override { r_.trace.push_back("apply"); }
    void DisablePowerUpEffect() override { r_.trace.push_back("disable"); }
    float PlayerTimeRunning() const override { return r_.timeRunning; }
    void SetPlayerMovementSpeed(float speed) override { r_.movementSpeed = speed; }
    void ShowPowerUpOnHud(bool shown, const std::string& sprite) override {
        r_.trace.push_back(shown ? "show " + sprite : "hide");
    }
    bool PlayerCanMove() const override { return r_.canMove; }
    int PlayerComboNumber() const override { return r_.combo; }

private:
    RunRecord& r_;
};

// Inherits the record so that tests can name its fields directly, as in `combo = 4`, while the
// hooks write to the same object.
class StateMachineTest : public ::testing::Test, protected RunRecord {
protected:
    void SetUp() override {
        // The null output needs no sound device, yet a clip's position still moves on with the
        // frames, which the test timed by the song depends on.
        engine::InstallAudio(rt, engine::AudioOutputKind::Null);
        for (const char* name :
             {"Core", "MainMenu", "GamePruebaLoop", "FinalLevel", "Customization", "PrivacyScene"})
            rt.scenes().RegisterScene(name, [name](engine::Scene&) {
                // The callback may run long after this loop. Capturing the pointer is enough,
                // because it points to a string literal, which lives as long as the program.
                engine::GameObject::Create(std::string(name) + "Root");
            });
        managers = boot.root();
        audio = boot.Audio();
        boot.Analytics();
        save = boot.Add<SaveDataManager>("SaveDataManager");
        // One song in its three difficulties, in order, so that a difficulty's own number is its
        // level index. Tests rely on this when they cast a BlockDifficulty to currentLevelIndex;
        // reordering the list would give them the wrong difficulty.
        save->normalMusicScriptable = {{MusicID::SUNNY_SPLASH, BlockDifficulty::EASY},
                                       {MusicID::SUNNY_SPLASH, BlockDifficulty::MEDIUM},
                                       {MusicID::SUNNY_SPLASH, BlockDifficulty::HARD}};
        save->Init();
        scenes = boot.Scenes({"Core", "MainMenu", "GamePruebaLoop", "FinalLevel", "Customization"},
                             {"PrivacyScene"});
        score = boot.Score({{"COIN", 1}, {"BIG_COIN", 5}});
        levels = boot.Levels();
        states = boot.States();

        // The base is protected, so the conversion to it has to be made here, inside the class;
        // make_unique, given *this, would not be allowed to make it.
        RunRecord& record = *this;
        CurrentRun().SetHooks(std::make_unique<RecordedRun>(record));
    }
    void TearDown() override {
        for (auto* m :
             managers->GetComponentsInChildren<Floatwell::Utils::InitializableBehaviour>(true))
            m->Clear();
        // A static flag, which would otherwise still hold in the next test.
        AnalyticsManager::analyticsAllowed = false;
    }

    // Each frame is 1/60 s of real time; game time advances by that times the time scale, so 60
    // frames are one game second only at a scale of 1.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1 / 60.f);
    }
    // Runs frames until `done` holds and returns how many it took, 0 if it held at once. Reaching
    // the limit, 1200 frames or 20 s by default, is no failure in itself: the caller has to check
    // the state it was waiting for.
    template <class F>
    int FramesUntil(F done, int limit = 1200) {
        int n = 0;
        while (!done() && n < limit) {
            rt.Frame(1 / 60.f);
            ++n;
        }
        return n;
    }
    StateType Current() const {
        return states->CurrentState() ? states->CurrentState()->GetStateType() : StateType::NONE;
    }
    // NONE falls to the default and gives null, which is how a machine that has not entered a
    // state looks to Current.
    State* StateOf(StateType type) const {
        switch (type) {
            case StateType::MENU:
                return states->stateMenu.get();
            case StateType::GAME:
                return states->stateGame.get();
            case StateType::PLAY_AGAIN:
                return states->statePlayAgain.get();
            case StateType::POWER_UP:
                return states->statePowerUp.get();
            default:
                return nullptr;
        }
    }
    size_t Count(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : log.Lines())
            if (line.text == text) ++n;
        return n;
    }
    // Store writes of one key.
    std::vector<int> WritesOf(const std::string& key) const {
        std::vector<int> out;
        // Entries whose value is no number are passed over, so the result holds the integers
        // written for the key, in order.
        for (const auto& e : events.OfKind(engine::events::EventKind::STORE))
            if (e.value("key", "") == key && e["value"].is_number())
                out.push_back(e["value"].get<int>());
        return out;
    }

    // Declared ahead of the boot helper and the captures, so it is destroyed after them. The
    // pointers further down are filled in by SetUp and own nothing.
    engine::Runtime rt;
    test_support::BootManagers boot;
    engine::LogCapture log;
    engine::events::Capture events;
    engine::GameObject* managers = nullptr;
    AudioManager* audio = nullptr;
    SaveDataManager* save = nullptr;
    ScenesTransitionsManager* scenes = nullptr;
    ScoreManager* score = nullptr;
    BlockLevelsManager* levels = nullptr;
    StateManager* states = nullptr;
};

TEST_F(StateMachineTest, EachSceneLoadEntersItsStateFromEveryState) {
    struct Case {
        const char* scene;
        // NONE: the current state is left as it was.
        StateType enters;
    };
    const Case cases[] = {{"MainMenu", StateType::MENU},     {"GamePruebaLoop", StateType::GAME},
                          {"FinalLevel", StateType::NONE},   {"Customization", StateType::NONE},
                          {"PrivacyScene", StateType::NONE}, {"Core", StateType::NONE}};
    for (StateType from : {StateType::NONE, StateType::MENU, StateType::GAME, StateType::PLAY_AGAIN,
                           StateType::POWER_UP}) {
        for (const Case& c : cases) {
            // Assigned directly and not entered through SetState, so that the start itself causes
            // no reset, no log line and no step in the trace. The loops go through 5 starting
            // states and 6 scenes, 30 loads in all.
            states->currentState = StateOf(from);
            const int resets = playerResets;
            const size_t spawnerLines = Count(kNoSpawner);
            trace.clear();
            // Calls the reaction to a load without loading anything, so no transition or frame
            // comes between the step and its checks.
            states->OnSceneLoaded(scenes->Config(c.scene));
            const StateType expected = c.enters == StateType::NONE ? from : c.enters;
            EXPECT_EQ(Current(), expected) << c.scene << " from " << EnumName(from);
            const bool entered = c.enters != StateType::NONE;
            // A difference of exactly 1 also catches a state that is entered twice by one load,
            // which the current state alone would not show.
            EXPECT_EQ(playerResets - resets, entered ? 1 : 0)
                << c.scene << " from " << EnumName(from);
            EXPECT_EQ(Count(kNoSpawner) - spawnerLines, entered ? 1u : 0u)
                << "the spawner line, once per entry: " << c.scene << " from " << EnumName(from);
            // Only the game scene lays out blocks; the menu goes through the same reset but adds
            // no step to the trace.
            EXPECT_EQ(trace, c.enters == StateType::GAME ? std::vector<std::string>{"lay out"}
                                                         : std::vector<std::string>{})
                << c.scene << " from " << EnumName(from);
        }
    }
}

TEST_F(StateMachineTest, TheCommonResetClearsTheRunAndReturnsTheBlocksWhenThereIsASpawner) {
    hasSpawner = true;
    // The fields start away from the values the reset gives them, so one it left out would show.
    levels->lineCounter = 40;
    levels->tableConfigIndex = 3;
    levels->showSwimPool = true;
    levels->songIsFinished = true;
    states->OnSceneLoaded(scenes->Config("GamePruebaLoop"));
    EXPECT_EQ(levels->lineCounter, -1);
    EXPECT_EQ(levels->tableConfigIndex, 0);
    EXPECT_FALSE(levels->showSwimPool);
    EXPECT_FALSE(levels->songIsFinished) << "the game scene clears the finished song";
    EXPECT_EQ(blocksReturned, 1);
    EXPECT_EQ(Count(kNoSpawner), 0u);
}

TEST_F(StateMachineTest, AReplaySetsThePitchSpeedAndTimeScaleOfItsDifficulty) {
    struct Case {
        BlockDifficulty difficult;
        float pitch;
        float timeScale;  // after the load
    };
    // An easy replay leaves the time scale where it was (the player's own set-up sets it).
    constexpr float kBefore = 0.75f;
    for (Case c : {Case{BlockDifficulty::EASY, 1.f, kBefore},
                   Case{BlockDifficulty::MEDIUM, 1.1087f, 1.1087f},
                   Case{BlockDifficulty::HARD, 1.326f, 1.326f}}) {
        // The level index picks the difficulty. The values set below match none that a replay
        // sets, so a step left out cannot pass by chance, nor by what the case before left behind.
        levels->currentLevelIndex = static_cast<int>(c.difficult);
        rt.time().timeScale = kBefore;
        audio->musicAudioSource->pitch = 0.5f;
        movementSpeed = 0;
        trace.clear();
        // Entering this state starts the load; the game state follows only frames later, once the
        // scene has come in.
        states->statePlayAgain->SetState();
        EXPECT_EQ(Current(), StateType::PLAY_AGAIN);
        // "re-park" is the last step of a replay, from the callback after the load. Stopping at an
        // earlier one would read the pitch and speed too soon.
        FramesUntil([&] { return !trace.empty() && trace.back() == "re-park"; });
        EXPECT_EQ(Current(), StateType::GAME) << EnumName(c.difficult);
        EXPECT_EQ(trace, (std::vector<std::string>{"lay out", "re-park"}))
            << "the after-load callback comes after the scene-loaded reaction";
        EXPECT_FLOAT_EQ(audio->musicAudioSource->pitch, c.pitch) << EnumName(c.difficult);
        // The movement speed is 230 on each difficulty. What makes a harder replay faster is the
        // time scale, and the music's pitch takes the same factor, 1.326 on hard, so that song and
        // run keep step.
        EXPECT_FLOAT_EQ(movementSpeed, 230.f) << EnumName(c.difficult);
        EXPECT_FLOAT_EQ(rt.time().timeScale, c.timeScale) << EnumName(c.difficult);
        // Two more seconds of frames, so that what is left of this transition does not run into
        // the next replay.
        Frames(120);
    }
}

TEST_F(StateMachineTest, TheBestScoreIsWrittenOnlyWhenItIsFirstOrBetter) {
    struct Case {
        int stored;  // -1: nothing stored yet
        int score;
        int expected;
        bool written;
    };
    const std::string key = SaveDataManager::ScoreKey(MusicID::SUNNY_SPLASH, BlockDifficulty::EASY);
    // A stored 0 counts as no score yet: a run of 0 is written over it again. Above 0 only a
    // higher score is written, so 100 against 100 leaves the store alone and 101 replaces it.
    for (Case c : {Case{-1, 0, 0, true}, Case{-1, 40, 40, true}, Case{100, 100, 100, false},
                   Case{100, 101, 101, true}, Case{100, 99, 100, false}, Case{0, 0, 0, true}}) {
        if (c.stored >= 0) {
            engine::Prefs::SetInt(key, c.stored);
        } else {
            engine::Prefs::DeleteKey(key);
        }
        // Counted after the set-up, because SetInt is a write to the store as well. The fallback
        // of -1 in the check below tells an absent entry from a stored 0.
        const size_t before = WritesOf(key).size();
        score->CurrentScore = c.score;
        states->stateFinish->UpdateScore();
        EXPECT_EQ(engine::Prefs::GetInt(key, -1), c.expected) << c.stored << " then " << c.score;
        EXPECT_EQ(WritesOf(key).size() - before, c.written ? 1u : 0u)
            << c.stored << " then " << c.score;
    }
}

TEST_F(StateMachineTest, FinishingStoresTheScoreLoadsTheFinishSceneAndResetsUnderTheTransition) {
    states->stateGame->SetState();
    // Taken after the game state was entered, since entering it resets the player once.
    const int resets = playerResets;
    score->CurrentScore = 77;
    states->stateFinish->SetState();
    // The score is stored before a single frame has run, so it does not depend on the load being
    // completed.
    EXPECT_EQ(SaveDataManager::GetLevelScore(0), 77);
    EXPECT_EQ(playerResets, resets) << "the reset waits for the covering half of the transition";
    FramesUntil([&] {
        // The pointer is tested because there may be no active scene while one is being exchanged
        // for another.
        auto* active = rt.scenes().GetActiveScene();
        return active && active->name() == "FinalLevel";
    });
    EXPECT_EQ(playerResets, resets + 1);
    EXPECT_EQ(Current(), StateType::GAME) << "finishing never becomes current";
}

TEST_F(StateMachineTest, BankingTheCoinsAddsTheRunsCoinsWithTheSongAndDifficulty) {
    SaveDataManager::SetData(INT_Data::COINS, 120);
    RunOwner::Current().Begin({1, MusicID::TIDE_POOL_TANGO, BlockDifficulty::HARD});
    score->CurrentCoins = 30;
    // CurrentCoins was already multiplied by the difficulty when the coins were picked up, so the
    // bank adds it as it is, even on hard: 120 + 30 = 150, not 120 + 90.
    states->stateFinish->UpdateCoins();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 150);
}

TEST_F(StateMachineTest, TheRefillGivesEachListedPowerUpWithNoStockItsInitialAmount) {
    for (size_t kinds = 1; kinds <= StateManager::kMaxPowerUps; ++kinds) {
        for (int i = 0; i < 4; ++i)
            SaveDataManager::SetData(
                static_cast<INT_Data>(static_cast<int>(INT_Data::POWER_UP_1_AMOUNT) + i), 0);
        states->powerUpsData.clear();
        // Amounts of 3, 4, 5 and 6 show which list entry filled which slot. With two kinds the
        // stocks become 3, 4, 0, 0. The type is the same each time, so the slot follows the place
        // in the list and not the type.
        for (size_t i = 0; i < kinds; ++i)
            states->powerUpsData.push_back(
                {PowerUpType::DESTROY_OBJECTS, 10, "power_up", 3 + static_cast<int>(i), 50});
        states->SetPowerUpsAmount();
        for (int i = 0; i < 4; ++i) {
            const auto key =
                static_cast<INT_Data>(static_cast<int>(INT_Data::POWER_UP_1_AMOUNT) + i);
            EXPECT_EQ(SaveDataManager::GetData(key), i < static_cast<int>(kinds) ? 3 + i : 0)
                << kinds << " kinds, " << EnumName(key);
        }
    }
    // The list still gives the first slot an initial amount of 3; the 7 in stock must be neither
    // replaced by it nor added to.
    SaveDataManager::SetData(INT_Data::POWER_UP_1_AMOUNT, 7);
    states->SetPowerUpsAmount();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT), 7)
        << "a stock is never topped up";
}

TEST_F(StateMachineTest, APowerUpNeverOutlastsTheSong) {
    struct Case {
        float timeToDisable, songLength, timeRunning, expected;
    };
    // The duration is the share of the song still to play times its length less 2 s, and at most
    // timeToDisable. At 119 of 120 s that is 1/120 of 118 s, about 0.98 s. A length of 0 must not
    // be divided by. In the last case both factors are negative, (1 - 2) x (1.5 - 2) = 0.5, so
    // each has to be bounded before they are multiplied.
    for (Case c : {Case{10, 120, 0, 10}, Case{200, 120, 0, 118}, Case{10, 120, 119, 118.f / 120.f},
                   Case{10, 120, 120, 0}, Case{10, 120, 150, 0}, Case{10, 0, 0, 0},
                   Case{10, 1.5f, 0, 0}, Case{10, 2, 0, 0}, Case{10, 1.5f, 3, 0}})
        EXPECT_NEAR(StatePowerUp::Duration(c.timeToDisable, c.songLength, c.timeRunning),
                    c.expected, 1e-5)
            << c.timeToDisable << " " << c.songLength << " " << c.timeRunning;
}

TEST_F(StateMachineTest,
       APowerUpWithOneSecondOfSongLeftEndsAfterItsShortenedDurationThenTheGameReturns) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    timeRunning = 119;
    // Set before SetState, which looks up the power-up of this type for its sprite and duration.
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    states->statePowerUp->SetState();
    EXPECT_EQ(Current(), StateType::POWER_UP);
    EXPECT_EQ(trace, (std::vector<std::string>{"show power_up", "apply"}));
    EXPECT_TRUE(states->powerUpTimer.IsRunning());
    const double start = engine::Time::timeAsDouble();
    // "show" and "apply" are already in the trace, so the wait ends at the first step of the
    // power-up's end. The tolerance below is a frame and a half, as a timer can only end on a
    // frame.
    FramesUntil([&] { return trace.size() > 2; });
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 118.0 / 120.0, 1.5 / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"show power_up", "apply", "hide", "disable"}));
    EXPECT_FLOAT_EQ(states->statePowerUp->powerUpCountDown, 0.f);
    EXPECT_EQ(Current(), StateType::POWER_UP) << "still the power-up during the second after it";
    // The effect is off by now, but the game state returns a second later, through returnToGame.
    const int frames = FramesUntil([&] { return Current() == StateType::GAME; });
    EXPECT_NEAR(frames / 60.0, 1.0, 1.5 / 60);
}

TEST_F(StateMachineTest, APowerUpIsTimedByTheSongNotByTheRunClock) {
    // A song of 120 s, played fast so that 119 s of it pass in a few frames.
    const int rate = 100;
    // 120 x 100 = 12,000 silent samples in one channel make a song of 120 s. The low rate keeps
    // the clip small.
    auto song = std::make_shared<engine::AudioClip>(
        "song", 1, rate, std::vector<int16_t>(static_cast<size_t>(120 * rate), 0));
    audio->music[MusicID::SUNNY_SPLASH] = song;
    audio->musicAudioSource->clip = song;
    // 60 frames are one second, and at a pitch of 119 that second plays 119 s of the song. The
    // pitch goes back to 1 before the power-up, so the last second runs at its normal pace.
    audio->musicAudioSource->pitch = 119.f;
    audio->musicAudioSource->Play();
    Frames(60);
    audio->musicAudioSource->pitch = 1.f;
    ASSERT_NEAR(audio->musicAudioSource->time(), 119.f, 0.05f);
    struct Case {
        float timeRunning;  // the jumps count twice, or the clock lags the device
        const char* why;
    };
    // Timed by the run clock, 130 s would give a duration of 0, and 20 s would give (1 - 20 / 120)
    // x 118, about 98 s, cut to the full 10. Both cases must come out at the same second or so.
    for (Case c : {Case{130, "the run clock has passed the song's end"},
                   Case{20, "the run clock lags far behind the song"}}) {
        states->stateGame->SetState();
        timeRunning = c.timeRunning;
        // Read again for each case, because the frame run in the case before has moved the song
        // on.
        const float played = audio->musicAudioSource->time();
        states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
        states->statePowerUp->SetState();
        Frames(1);
        // About a second of song left: (1 - p / 120) x 118 s, less the frame just run.
        EXPECT_NEAR(states->statePowerUp->powerUpCountDown,
                    (1.f - played / 120.f) * 118.f - 1.f / 60.f, 1e-3f)
            << c.why;
    }
}

TEST_F(StateMachineTest, APowerUpPastTheSongsEndIsLeftAtOnce) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    timeRunning = 130;
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    states->statePowerUp->SetState();
    // All four steps happen inside SetState, with no frame run: a duration of 0 skips the timer,
    // but the effect is still applied and taken off as a pair.
    EXPECT_EQ(trace, (std::vector<std::string>{"show power_up", "apply", "hide", "disable"}));
    EXPECT_FALSE(states->powerUpTimer.IsRunning());
    FramesUntil([&] { return Current() == StateType::GAME; }, 120);
    EXPECT_EQ(Current(), StateType::GAME);
}

TEST_F(StateMachineTest, PausingFreezesThePowerUpCountdown) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    states->statePowerUp->SetState();
    Frames(30);
    const float left = states->statePowerUp->powerUpCountDown;
    // Half a second of the 10 has passed.
    EXPECT_NEAR(left, 9.5f, 0.05f);
    rt.time().timeScale = 0;
    // Ten seconds of real time, more than the 9.5 left, so a countdown on real time would have
    // ended the power-up.
    Frames(600);
    EXPECT_FLOAT_EQ(states->statePowerUp->powerUpCountDown, left);
    EXPECT_EQ(trace.size(), 2u) << "not disabled while paused";
    rt.time().timeScale = 1;
}

TEST_F(StateMachineTest, LeavingTheRunDuringAPowerUpStopsItsTimer) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    states->statePowerUp->SetState();
    Frames(10);
    states->OnSceneLoaded(scenes->Config("MainMenu"));
    EXPECT_FALSE(states->powerUpTimer.IsRunning());
    // Twelve seconds outlast the full 10 of the power-up, so a timer still running would add
    // "hide" and "disable" to the trace and bring the game state back over the menu.
    Frames(60 * 12);
    EXPECT_EQ(trace, (std::vector<std::string>{"show power_up", "apply"}))
        << "the timer never ends the power-up";
    EXPECT_EQ(Current(), StateType::MENU);
}

TEST_F(StateMachineTest, LeavingTheRunInThePowerUpsLastSecondKeepsTheMenuCurrent) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    timeRunning = 130;  // the power-up is over at once, and its second begins
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    states->statePowerUp->SetState();
    ASSERT_TRUE(states->returnToGame.IsRunning());
    // Leaves halfway through the second between the power-up's end and the return to the game. The
    // 120 frames further down run well past its end, so a return that was not cancelled would
    // replace the menu.
    Frames(30);
    states->OnSceneLoaded(scenes->Config("MainMenu"));
    EXPECT_FALSE(states->returnToGame.IsRunning());
    Frames(120);
    EXPECT_EQ(Current(), StateType::MENU);
}

TEST_F(StateMachineTest, AskedForChangesWaitForTheFramesTurnAndComeInTheirOrderOnce) {
    states->stateGame->SetState();
    audio->CurrentSongLength = 120;
    states->statePowerUp->currentPowerUpType = PowerUpType::DESTROY_OBJECTS;
    // Entering the game state has been logged already, so only entries from here on are compared.
    const size_t before = events.OfKind(engine::events::EventKind::STATE).size();
    states->Request(*states->statePowerUp);
    // The repeated request is merged with the one before it: the effect is applied once, and a
    // single POWER_UP entry is logged ahead of GAME. Both changes are made within one frame, in
    // the order asked for.
    states->Request(*states->statePowerUp);
    states->Request(*states->stateGame, false);
    EXPECT_EQ(Current(), StateType::GAME);
    EXPECT_TRUE(trace.empty()) << "nothing entered before the frame's turn";
    Frames(1);
    EXPECT_FALSE(states->HasRequests());
    EXPECT_EQ(trace, (std::vector<std::string>{"show power_up", "apply"})) << "entered once";
    std::vector<std::string> made;
    const auto entries = events.OfKind(engine::events::EventKind::STATE);
    for (size_t i = before; i < entries.size(); ++i) made.push_back(entries[i].value("name", ""));
    EXPECT_EQ(made, (std::vector<std::string>{"POWER_UP", "GAME"}));
    EXPECT_EQ(Current(), StateType::GAME);
}

// --- score -------------------------------------------------------------------------------------

TEST_F(StateMachineTest, TheScoreRoundsHalvesToEven) {
    struct Case {
        float accumulator;
        int score;
    };
    // The halves used here are exact in binary, so they are true ties: 10.5 goes down to 10 and
    // 11.5 up to 12, both even. Rounding halves up would give 11 for the first.
    for (Case c :
         {Case{10.5f, 10}, Case{11.5f, 12}, Case{10.49f, 10}, Case{10.51f, 11}, Case{0.5f, 0}}) {
        score->scoreToDisplay = 0;
        score->AddScore(c.accumulator, 0);
        EXPECT_EQ(score->CurrentScore, c.score) << c.accumulator;
    }
}

TEST_F(StateMachineTest, TheScoreGrowsWithGameTimeAndTheComboOnlyWhileThePlayerMoves) {
    struct Case {
        float timeScale;
        int combo;
        float perRealSecond;
    };
    // Each real second adds the time scale times one more than the combo: 1.326 x (1 + 4) = 6.63.
    for (Case c :
         {Case{1.f, 0, 1.f}, Case{1.326f, 0, 1.326f}, Case{1.f, 4, 5.f}, Case{1.326f, 4, 6.63f}}) {
        rt.time().timeScale = c.timeScale;
        combo = c.combo;
        score->scoreToDisplay = 0;
        canMove = false;
        Frames(30);
        EXPECT_FLOAT_EQ(score->scoreToDisplay, 0.f) << "still while the player cannot move";
        canMove = true;
        Frames(120);
        // 120 frames are 2 real seconds. The tolerance of 0.02 s of growth is a little more than
        // one frame, 1/60 s.
        EXPECT_NEAR(score->scoreToDisplay, 2 * c.perRealSecond, 0.02f * c.perRealSecond)
            << c.timeScale << " combo " << c.combo;
    }
    canMove = false;
    rt.time().timeScale = 1;
}

TEST_F(StateMachineTest, ACoinIsWorthItsAmountTimesTheDifficulty) {
    struct Case {
        BlockDifficulty difficult;
        const char* name;
        int coins;
    };
    // The factor is 1, 2 or 3 from easy to hard, so a BIG_COIN of 5 gives 10 on medium. A name
    // outside the coin list, the empty one included, adds nothing and leaves no line in the log.
    for (Case c :
         {Case{BlockDifficulty::EASY, "COIN", 1}, Case{BlockDifficulty::MEDIUM, "COIN", 2},
          Case{BlockDifficulty::HARD, "COIN", 3}, Case{BlockDifficulty::MEDIUM, "BIG_COIN", 10},
          Case{BlockDifficulty::HARD, "Obstacle", 0}, Case{BlockDifficulty::EASY, "", 0}}) {
        levels->currentLevelIndex = static_cast<int>(c.difficult);
        score->CurrentCoins = 0;
        const size_t lines = log.Lines().size();
        score->AddCoins(c.name);
        EXPECT_EQ(score->CurrentCoins, c.coins) << c.name << " on " << EnumName(c.difficult);
        EXPECT_EQ(log.Lines().size(), lines) << "an unknown name is no error";
    }
}

}  // namespace
