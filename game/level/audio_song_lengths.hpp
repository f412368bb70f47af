#pragma once
// Song lengths from the song clips the audio manager has loaded: the clip of the song the level
// index names in its song list. A level whose clip is not loaded (a headless run without audio,
// a song still loading) takes the fallback's length, so its timed blocks still find their place.

#include "game/level/song_length_source.hpp"

class AudioClipSongLengths : public SongLengthSource {
public:
    // Not owned; may be null.
    explicit AudioClipSongLengths(const SongLengthSource* fallback) : fallback_(fallback) {}

    float SongLengthSeconds(int levelIndex) const override;

private:
    const SongLengthSource* fallback_;
};
