#pragma once
// The content files the synthesiser renders: content/songs.json and content/sounds.json.

#include <filesystem>
#include <string>
#include <vector>

namespace songsynth {

struct SongSpec {
    std::string id;
    std::string title;
    std::string fileName;
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 0;
    double seconds = 0.0;
    std::string style;
    std::string key;

    // bars x beatsPerBar beats at bpm: the length the game's progress bar relies on.
    double ExactSeconds() const { return static_cast<double>(bars) * beatsPerBar * 60.0 / bpm; }
};

struct SoundSpec {
    std::string id;
    std::string fileName;
};

// Each returns false with one clear message (file, entry, field, reason) in `error`.
bool LoadSongs(const std::filesystem::path& file, std::vector<SongSpec>& out, std::string& error);
bool LoadSounds(const std::filesystem::path& file, std::vector<SoundSpec>& out, std::string& error);

// File names become paths under the output folder, so they are restricted to a safe alphabet.
bool IsSafeFileName(const std::string& name);

}  // namespace songsynth
