#pragma once
// The run in play: the level it plays and the game scene's objects it is made of. A tap on a
// song row (or on the finish screen's next song) chooses the level; a replay plays the same run
// again, its objects made afresh by the reloaded scene. Everything a run sets up reads the level
// from here, and the run's objects find each other here rather than through statics of their
// own classes.

#include <memory>

#include "engine/core/object.hpp"
#include "game/core/block_types.hpp"
#include "game/core/music_id.hpp"
#include "game/core/run_hooks.hpp"

class CameraController;
class CurvedChanger;
class GameUI;
class PlayerController;
class Spawner;

namespace Floatwell::Core {

// Which level a run plays: its index in the song list, and that level's song and difficulty
// (the save's keys for the level are built from these two).
struct LevelChoice {
    int levelIndex = 0;
    MusicID song = MusicID::SUNNY_SPLASH;
    BlockDifficulty difficulty = BlockDifficulty::EASY;
};

class RunContext {
public:
    LevelChoice choice;

    // The game scene's objects, each registered as it wakes; a reference empties when its
    // object goes with the scene. The player and the world bender are the last ones woken, the
    // spawner and the HUD the first.
    engine::Ref<PlayerController> player;
    engine::Ref<CurvedChanger> curvedChanger;
    engine::Ref<CameraController> camera;
    engine::Ref<Spawner> spawner;
    engine::Ref<GameUI> hud;

    // How the state machine and the score reach those objects: given once, when the game's
    // scenes are registered (a test gives its own).
    RunHooks& Hooks() { return *hooks_; }
    const RunHooks& Hooks() const { return *hooks_; }
    void SetHooks(std::unique_ptr<RunHooks> hooks) {
        hooks_ = hooks ? std::move(hooks) : std::make_unique<RunHooks>();
    }

private:
    std::unique_ptr<RunHooks> hooks_ = std::make_unique<RunHooks>();
};

}  // namespace Floatwell::Core
