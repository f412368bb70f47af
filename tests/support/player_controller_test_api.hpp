#pragma once
// The player's insides that the cases set or read directly: the phase a special block's handler
// would switch, a run stopped as a hit would stop it, parts added after it woke, and the steering
// and flip counters the player keeps to itself.

#include "game/player/player_controller.hpp"

class PlayerControllerTestApi {
public:
    // The scene's parts, for a case that adds one after the player woke.
    static PlayerController::Parts& Parts(PlayerController& p) { return p.parts_; }
    static PlayerController::Tuning& Tuning(PlayerController& p) { return p.tuning_; }
    static void SetPhase(PlayerController& p, PlayerPhase phase) { p.phase_ = phase; }
    static void Stop(PlayerController& p) { p.canMove_ = false; }
    static void SetTimeRunning(PlayerController& p, float seconds) { p.timeRunning_ = seconds; }
    static void SetSpawner(PlayerController& p, Spawner* spawner) { p.spawner_ = spawner; }
    static bool CountingDown(const PlayerController& p) { return p.isCountingDownToStart_; }

    // The x the finger asks for; the cases also put it where a drag would have.
    static float& TargetX(PlayerController& p) { return p.playerPosX_; }
    static float PickUpRadius(const PlayerController& p) { return p.radiusSphereCast_; }
    static int BlocksSinceFlip(const PlayerController& p) { return p.blocksCounter_; }
    static bool DownSide(const PlayerController& p) { return p.downSide_; }
    static const LoopSkywalker* LoopWalker(const PlayerController& p) { return p.loopBlockSky_; }
};
