#pragma once
// The synthesiser's front door: a song or a sound effect of the catalogue in, audio out.

#include <string>

#include "tools/songsynth/catalogue.hpp"
#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

// maxSeconds > 0 renders only the start of the song.
bool RenderSong(const SongSpec& song, double maxSeconds, StereoBuffer& out, std::string& error,
                Score* score = nullptr);
bool RenderSound(const SoundSpec& sound, StereoBuffer& out, std::string& error);

// Frames a whole song renders to: bars x beatsPerBar beats at its tempo.
size_t SongFrames(const SongSpec& song);

inline constexpr float kOggQuality = 0.4f;

}  // namespace songsynth
