#pragma once
// What the block levels manager reads from a run, asked of the real components: how the level's
// block templates ride, where the spawner lays out its first block, the player's start and
// position and the music source's clip. Without the component each answer is the default it
// starts with.

#include "game/level/level_run_environment.hpp"

class SceneRunEnvironment : public LevelRunEnvironment {
public:
    BlockRide RideOf(int levelIndex, BlockType kind) const override;
    float FirstBlockZ() const override;
    int InitialBlocks() const override;
    float PlayerStartZ() const override;
    bool MusicHasClip() const override;
    bool HasPlayer() const override;
    glm::vec3 PlayerPosition() const override;
};
