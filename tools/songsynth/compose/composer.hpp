#pragma once
// Turns a song of the catalogue into a score: its sections, harmony, melodies, accompaniment,
// drums and mix, all chosen by a random source seeded from the song's id.

#include <string>

#include "tools/songsynth/catalogue.hpp"
#include "tools/songsynth/compose/score.hpp"

namespace songsynth {

bool Compose(const SongSpec& song, Score& score, std::string& error);

}  // namespace songsynth
