#pragma once
// The musical map of a player's own recording, from what the beat tracker and the onset detector
// heard in it: the beats as they were heard (a song whose tempo drifts keeps them where they
// fell), the downbeats, how strongly the music marks each beat and half beat, whether it swings,
// and sections from its loudness over time. A recording the game cannot ride is refused with one
// reason: silence, or music without a steady beat (an ambient piece, a free-time solo).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/music_listening.hpp"
#include "game/levelmaking/song_map.hpp"

struct RecordingMap {
    SongMap map;
    // The median tempo of the beats kept.
    double bpm = 0.0;
    // Where the music is heard, in seconds: the start and end of the sound above the quiet floor.
    double audibleFrom = 0.0, audibleTo = 0.0;
};

// Tempo the beats are kept in: a tracker's beat outside it is doubled or halved, so a row comes
// at a pace a finger can follow.
inline constexpr double kSlowestRiddenBpm = 70.0;
inline constexpr double kFastestRiddenBpm = 180.0;

// Nothing a player would hear: no peak above -60 dB, or its loud parts below -50 dB. Cheap, so
// silence is refused before the beat tracker listens to minutes of it.
bool IsSilence(const float* mono, size_t frames, int rate);

// `mono` at `rate`, and what was heard in it. False, with the reason as the end of a sentence
// ("is silent"), for a recording without a beat to ride.
bool MapRecording(const float* mono, size_t frames, int rate, const engine::HeardMusic& heard,
                  RecordingMap& out, std::string& problem);
