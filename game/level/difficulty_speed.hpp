#pragma once
// How fast a difficulty plays: the whole game runs faster on medium and hard songs, and the
// song's pitch rises by the same factor so the music stays in step with the slide. Every caller
// (the states, the player, the pause panel, the song tool) reads this one table.

#include "game/core/block_types.hpp"

struct DifficultySpeed {
    float timeScale;
    float musicPitch;
};

inline constexpr DifficultySpeed SpeedOf(BlockDifficulty difficult) {
    switch (difficult) {
        case BlockDifficulty::MEDIUM:
            return {1.1087f, 1.1087f};
        case BlockDifficulty::HARD:
            return {1.326f, 1.326f};
        case BlockDifficulty::EASY:
            break;
    }
    return {1.f, 1.f};
}
