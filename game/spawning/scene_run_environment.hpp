#pragma once
// What the block levels manager reads from a run, asked of the real components: the spawner's
// block distance, the player's speed and position, the riders of the first loop block templates
// and the music source's clip. Without the component each answer is the default it starts with.

#include "game/level/level_run_environment.hpp"

class SceneRunEnvironment : public LevelRunEnvironment {
public:
    float SpawnerOffSet() const override;
    float PlayerMovementSpeed() const override;
    float LoopRiderSpeed() const override;
    float VerticalLoopRiderSpeed() const override;
    bool MusicHasClip() const override;
    bool HasPlayer() const override;
    glm::vec3 PlayerPosition() const override;
};
