#pragma once
// Reading the rhythm strings that styles are written in.

#include <string>
#include <vector>

namespace songsynth {

struct Onset {
    int step = 0;
    int length = 1;  // steps until the note is released
    bool accent = false;
};

// 'x'/'X' start a note, '-' holds it, anything else is a rest.
std::vector<Onset> ParseRhythm(const std::string& cell);

// Velocities of a drum line: 'X' accent, 'x' hit, 'o' ghost; 0 for a rest.
float DrumStepVelocity(char c);

}  // namespace songsynth
