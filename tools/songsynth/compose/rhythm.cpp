/*
 * Turns the characters of a rhythm string into timed onsets or drum velocities.
 */
#include "tools/songsynth/compose/rhythm.hpp"

namespace songsynth {

std::vector<Onset> ParseRhythm(const std::string& cell) {
    std::vector<Onset> out;
    for (int i = 0; i < static_cast<int>(cell.size()); ++i) {
        char c = cell[static_cast<size_t>(i)];
        if (c == 'x' || c == 'X') {
            out.push_back({i, 1, c == 'X'});
        } else if (c == '-' && !out.empty() && out.back().step + out.back().length == i) {
            // Only an unbroken hold counts: in "x-.-" the onset reaches length 2, and the final
            // '-' at step 3 is ignored because the note ended at 2.
            ++out.back().length;
        }
    }
    return out;
}

float DrumStepVelocity(char c) {
    switch (c) {
        case 'X':
            return 1.0f;
        case 'x':
            return 0.78f;
        case 'o':
            return 0.42f;
        default:
            return 0.0f;
    }
}

}  // namespace songsynth
