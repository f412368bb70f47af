/*
 * Maps section kinds to display names and beat positions to seconds. Swing is applied to the beat
 * first, and the tempo then scales the result.
 */
#include "tools/songsynth/compose/score.hpp"

#include <cmath>

namespace songsynth {

const char* SectionName(SectionKind kind) {
    switch (kind) {
        case SectionKind::Intro:
            return "intro";
        case SectionKind::Verse:
            return "verse";
        case SectionKind::PreChorus:
            return "pre-chorus";
        case SectionKind::Chorus:
            return "chorus";
        case SectionKind::Bridge:
            return "bridge";
        case SectionKind::Build:
            return "build";
        case SectionKind::FinalChorus:
            return "final chorus";
        case SectionKind::Outro:
            return "outro";
    }
    return "section";
}

double Score::BeatToSeconds(double beat) const {
    double mapped = beat;
    if (swing > 0.0 && swingUnit > 0.0) {
        // Within each pair of units the midpoint moves later; both halves stretch linearly,
        // so every position (sixteenths inside swung eighths too) moves consistently.
        double pair = 2.0 * swingUnit;
        // With swing 1/3 and swingUnit 0.5, pair is 1 and mid is 0.667, so beat 0.5 maps to 0.667
        // and beat 0.75 to 0.833. Whole pairs keep their place, so swing never accumulates over
        // the song.
        double base = std::floor(beat / pair) * pair;
        double within = beat - base;
        double mid = swingUnit * (1.0 + swing);
        if (within < swingUnit) {
            mapped = base + within * (mid / swingUnit);
        } else {
            mapped = base + mid + (within - swingUnit) * ((pair - mid) / swingUnit);
        }
    }
    return mapped * 60.0 / bpm;
}

}  // namespace songsynth
