#pragma once
// What the block levels manager reads from the subsystems around a run: the spawner, the player,
// the loop riders and the music source. Each answer defaults to the value those subsystems start
// with, so level logic runs and is tested without them; the game scene installs an environment
// that asks the real components.

#include <glm/vec3.hpp>

class LevelRunEnvironment {
public:
    virtual ~LevelRunEnvironment() = default;

    // The spawner's distance between one block and the next.
    virtual float SpawnerOffSet() const { return 300.f; }
    // The player's forward speed; 250 until the level's blocks are ready, then 230.
    virtual float PlayerMovementSpeed() const { return 250.f; }
    // Speeds of the riders of the first single-loop and vertical-loop block templates. Both are
    // ridden at 180 units per second.
    virtual float LoopRiderSpeed() const { return 180.f; }
    virtual float VerticalLoopRiderSpeed() const { return 180.f; }
    // Whether the music source holds the level's song.
    virtual bool MusicHasClip() const { return true; }

    // Flying objects appear ahead of the player.
    virtual bool HasPlayer() const { return false; }
    virtual glm::vec3 PlayerPosition() const { return {}; }
};
