#pragma once
// A song's key as content/songs.json writes it ("C major", "F# minor", "Bb major"): its tonic
// and its mode. The synthesiser writes each song in its key, and the game pitches the coin sound
// into the key of the song that plays, so both read keys here. Header-only, as the synthesiser
// links no game code.

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

struct MusicalKey {
    int tonic = 0;  // pitch class, C = 0
    bool minor = false;
    bool operator==(const MusicalKey&) const = default;
};

inline std::optional<MusicalKey> ParseMusicalKey(std::string_view text) {
    static constexpr std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.empty()) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    MusicalKey key;
    key.tonic = kLetters[static_cast<size_t>(letter - 'A')];
    size_t pos = 1;
    if (pos < text.size() && (text[pos] == 'b' || text[pos] == '#')) {
        key.tonic = (key.tonic + (text[pos] == 'b' ? 11 : 1)) % 12;
        ++pos;
    }
    std::string_view mode = text.substr(pos);
    while (!mode.empty() && mode.front() == ' ') mode.remove_prefix(1);
    if (mode == "major")
        key.minor = false;
    else if (mode == "minor")
        key.minor = true;
    else
        return std::nullopt;
    return key;
}

// Semitones above the tonic of a degree of the key's scale (0 = the tonic, 7 = the octave above,
// -1 = the seventh below); the minor keys use the natural minor scale.
inline int ScaleSemitones(const MusicalKey& key, int degree) {
    static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = key.minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return octave * 12 + scale[static_cast<size_t>(index)];
}
