#pragma once
// What levelgen hears in one of our songs: the synthesiser composes the song again from its
// catalogue entry (the same seeded score the build renders), and every half beat gets how
// strongly the music marks it (kicks, snares and claps, crashes, the lead's note onsets), the
// section it belongs to, and whether swing moves it off the straight grid.

#include <string>

#include "game/levelmaking/song_map.hpp"

// False with one line in `error` when the song cannot be composed.
bool ReadSongScore(const std::string& songsJson, const std::string& songId, SongMap& out,
                   std::string& error);
