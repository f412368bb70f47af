/*
 * Turns progression text into chords and chords into playable MIDI notes. Parsing resolves each
 * scale degree against the key, leaving a root pitch class and intervals above it, so later steps
 * need no key. Voicing reduces those to pitch classes, then stacks them upward from candidate bass
 * notes and keeps the cheapest stack. The functions hold no state; the caller passes the previous
 * voicing in to get smooth movement.
 */
#include "tools/songsynth/compose/theory.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace songsynth {

namespace {
// The % operator keeps the sign of its left operand, so -1 % 12 is -1; adding 12 and reducing
// again gives 11.
int Mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// Intervals of the chord stacked in thirds on a degree of the key's scale.
std::vector<int> Diatonic(const Key& key, int degree, int notes) {
    std::vector<int> out;
    // Subtracting the degree's own offset makes the list start at 0: offsets 2, 5, 9 become 0, 3,
    // 7, a minor triad.
    int base = ScaleSemitones(key, degree);
    for (int i = 0; i < notes; ++i) out.push_back(ScaleSemitones(key, degree + 2 * i) - base);
    return out;
}
}  // namespace

// Both sides are reduced mod 12, so a full MIDI note works as the argument too.
bool Chord::HasPitchClass(int pitchClass) const {
    for (int i : intervals) {
        if (Mod12(root + i) == Mod12(pitchClass)) return true;
    }
    return false;
}

// Follows the order of the intervals and keeps duplicates: 0, 7, 12 yields the root twice.
std::vector<int> Chord::PitchClasses() const {
    std::vector<int> out;
    for (int i : intervals) out.push_back(Mod12(root + i));
    return out;
}

std::vector<ChordToken> ParseProgression(std::string_view text, const Key& key,
                                         std::string* error) {
    std::vector<ChordToken> out;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(pos, end - pos);
        pos = end;

        ChordToken result;
        if (size_t colon = token.find(':'); colon != std::string_view::npos) {
            // Text that is not a number parses as 0, which means the style's default length.
            result.beats = std::atof(std::string(token.substr(colon + 1)).c_str());
            token = token.substr(0, colon);
        }
        int accidental = 0;
        if (!token.empty() && (token.front() == 'b' || token.front() == '#')) {
            accidental = token.front() == 'b' ? -1 : 1;
            token.remove_prefix(1);
        }
        if (token.empty() || token.front() < '1' || token.front() > '7') {
            if (error) *error = "bad chord degree in \"" + std::string(text) + "\"";
            return {};
        }
        int degree = token.front() - '1';
        std::string_view quality = token.substr(1);
        // The accidental shifts the key's own scale degree: with tonic 0 and a seventh degree at
        // 11, "b7" gives root 10.
        result.chord.root = Mod12(key.tonic + ScaleSemitones(key, degree) + accidental);

        std::vector<int> triad =
            accidental != 0 ? std::vector<int>{0, 4, 7} : Diatonic(key, degree, 3);
        std::vector<int> seventh = Diatonic(key, degree, 4);
        std::vector<int>& iv = result.chord.intervals;
        if (quality.empty())
            iv = triad;
        else if (quality == "7")
            iv = accidental != 0 ? std::vector<int>{0, 4, 7, 10} : seventh;
        else if (quality == "M" || quality == "D")
            iv = {0, 4, 7};
        else if (quality == "m")
            iv = {0, 3, 7};
        else if (quality == "D7")
            iv = {0, 4, 7, 10};
        else if (quality == "M7")
            iv = {0, 4, 7, 11};
        else if (quality == "m7")
            iv = {0, 3, 7, 10};
        else if (quality == "hd")
            iv = {0, 3, 6, 10};
        else if (quality == "dim")
            iv = {0, 3, 6};
        else if (quality == "6")
            iv = {triad[0], triad[1], triad[2], 9};
        else if (quality == "m6")
            iv = {0, 3, 7, 9};
        else if (quality == "9")
            iv = {seventh[0], seventh[1], seventh[2], seventh[3], 14};
        else if (quality == "s4")
            iv = {0, 5, 7};
        else if (quality == "s2")
            iv = {0, 2, 7};
        else if (quality == "P")
            iv = {0, 7, 12};
        else {
            // One bad token discards the chords already parsed, so a caller never gets half a
            // progression.
            if (error) *error = "bad chord quality \"" + std::string(quality) + "\"";
            return {};
        }
        out.push_back(result);
    }
    if (out.empty() && error) *error = "empty progression";
    return out;
}

Chord Transposed(const Chord& chord, int semitones) {
    Chord out = chord;
    out.root = Mod12(chord.root + semitones);
    return out;
}

int PitchAtOrAbove(int pitchClass, int low) {
    // The added distance is 0 to 11. Pitch class 0 with low 40 gives Mod12(-40) = 8, hence 48.
    int pitch = low + Mod12(pitchClass - low);
    return pitch;
}

int BassPitch(const Chord& chord, int low) {
    return PitchAtOrAbove(chord.root, low);
}

std::vector<int> VoiceChord(const Chord& chord, int centre, const std::vector<int>& previous,
                            int maxNotes) {
    std::vector<int> tones = chord.PitchClasses();
    // Power chords keep their doubled root; other chords drop duplicates and, if too many,
    // the fifth (it adds least to the colour).
    std::sort(tones.begin(), tones.end());
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    while (static_cast<int>(tones.size()) > maxNotes) {
        int fifth = Mod12(chord.root + 7);
        auto it = std::find(tones.begin(), tones.end(), fifth);
        if (it == tones.end() || tones.size() <= 3) it = tones.end() - 1;
        tones.erase(it);
    }
    std::vector<int> best;
    double bestScore = std::numeric_limits<double>::max();
    // These 13 candidates span a full octave, so each chord tone gets at least one turn as the
    // bottom note. A chord without intervals matches none and returns an empty voicing.
    for (int bottom = centre - 8; bottom <= centre + 4; ++bottom) {
        if (std::find(tones.begin(), tones.end(), Mod12(bottom)) == tones.end()) continue;
        std::vector<int> voicing{bottom};
        // Reading the sorted tones cyclically from the bottom note produces the inversion: for 0,
        // 4, 7 and bottom 64, the stack becomes 64, 67, 72.
        size_t start = std::find(tones.begin(), tones.end(), Mod12(bottom)) - tones.begin();
        for (size_t i = 1; i < tones.size(); ++i) {
            int pc = tones[(start + i) % tones.size()];
            voicing.push_back(PitchAtOrAbove(pc, voicing.back() + 1));
        }
        double mean = 0.0;
        for (int v : voicing) mean += v;
        mean /= static_cast<double>(voicing.size());
        // Distance from the centre costs 0.6 per semitone, and each voice's leap to its nearest
        // previous note costs 1. With centre 60 and previous 60, 64, 67, an F major chord scores
        // 5.8 as 60, 65, 69 but 4.4 as 57, 60, 65, so the latter wins.
        double score = std::fabs(mean - centre) * 0.6;
        if (!previous.empty()) {
            for (int v : voicing) {
                int nearest = 1000;
                for (int p : previous) nearest = std::min(nearest, std::abs(v - p));
                score += nearest;
            }
        }
        // The strict comparison resolves ties in favour of the lower bottom note.
        if (score < bestScore) {
            bestScore = score;
            best = voicing;
        }
    }
    return best;
}

}  // namespace songsynth
