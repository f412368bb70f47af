#pragma once
// What the block levels manager reads from the subsystems around a run: how the blocks of each
// kind are ridden, where the spawner lays out the first block and the player starts, the music
// source and the player. Each answer defaults to what those subsystems start with, so level logic
// runs and is tested without them; the game scene installs an environment that asks the real
// components, and the designer tools one that reads the block designs.

#include <glm/vec3.hpp>

#include "game/level/block_ride.hpp"
#include "game/level/run_geometry.hpp"

class LevelRunEnvironment {
public:
    virtual ~LevelRunEnvironment() = default;

    // How level `levelIndex` rides its blocks of `kind`: its first design of the kind. Without
    // designs, every kind rides straight through its length.
    virtual BlockRide RideOf(int levelIndex, BlockType kind) const;
    // The spawner's first block and row length, and the player's start.
    virtual float FirstBlockZ() const { return -330.f; }
    virtual int InitialBlocks() const { return 4; }
    virtual float PlayerStartZ() const { return 0.f; }
    // Whether the music source holds the level's song.
    virtual bool MusicHasClip() const { return true; }

    // Flying objects appear ahead of the player.
    virtual bool HasPlayer() const { return false; }
    virtual glm::vec3 PlayerPosition() const { return {}; }
};
