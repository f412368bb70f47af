/*
 * Maps a part, a section kind and a bar to a loudness from 0 to 1. AccompanimentWriter skips bars
 * at level 0 and scales its velocities by the others, while the drum writer follows section rules
 * of its own. In dance styles the chords and bass rest for the first half of the intro and for the
 * whole build, which leaves those bars to the pad and arpeggio.
 */
#include "tools/songsynth/compose/arrangement.hpp"

namespace songsynth {

// Bars count from 0 within the section. A role or kind without a case falls through to the 0 at
// the end and is silent.
float PartLevel(Role role, const Style& style, const Section& section, int bar) {
    const bool dance = style.dance;
    // Integer division: 5 bars have a first half of 2, and a section of one bar has none.
    const bool firstHalf = bar < section.bars / 2;
    const bool hasPad = style.pad.enabled;
    switch (role) {
        case Role::Lead:
        case Role::Counter:
            return 1.0f;
        case Role::Chords:
            switch (section.kind) {
                case SectionKind::Intro:
                    return dance && firstHalf ? 0.0f : 0.62f;
                case SectionKind::Verse:
                    return 0.74f;
                case SectionKind::PreChorus:
                    return 0.8f;
                case SectionKind::Chorus:
                    return 0.88f;
                case SectionKind::Bridge:
                    // The chords drop out only if a pad is there to hold the harmony.
                    return dance && firstHalf && hasPad ? 0.0f : 0.6f;
                case SectionKind::Build:
                    return dance ? 0.0f : 0.72f;
                case SectionKind::FinalChorus:
                    return 0.95f;
                case SectionKind::Outro:
                    return 0.68f;
            }
            break;
        case Role::Pad:
            switch (section.kind) {
                case SectionKind::Intro:
                    return 0.75f;
                case SectionKind::Verse:
                    // Next to a chord part, the pad waits for the second verse (index 1) and
                    // enters softly; without one it carries the harmony from the first verse on.
                    return style.chords.enabled ? (section.index > 0 ? 0.45f : 0.0f) : 0.6f;
                case SectionKind::PreChorus:
                    return 0.6f;
                case SectionKind::Chorus:
                    return 0.7f;
                case SectionKind::Bridge:
                    return 0.9f;
                case SectionKind::Build:
                    return 0.8f;
                case SectionKind::FinalChorus:
                    return 0.8f;
                case SectionKind::Outro:
                    return 0.7f;
            }
            break;
        case Role::Bass:
            switch (section.kind) {
                case SectionKind::Intro:
                    // The bass enters halfway in any style: in a 4-bar intro it plays bars 2 and
                    // 3.
                    return bar >= section.bars / 2 ? 0.72f : 0.0f;
                case SectionKind::Verse:
                    return 0.86f;
                case SectionKind::PreChorus:
                    return 0.9f;
                case SectionKind::Chorus:
                    return 1.0f;
                case SectionKind::Bridge:
                    return dance && firstHalf ? 0.0f : 0.72f;
                case SectionKind::Build:
                    return dance ? 0.0f : 0.85f;
                case SectionKind::FinalChorus:
                    return 1.0f;
                case SectionKind::Outro:
                    return 0.8f;
            }
            break;
        case Role::Arp:
            switch (section.kind) {
                case SectionKind::Intro:
                    return dance ? 0.7f : 0.0f;
                case SectionKind::Verse:
                    return section.index > 0 ? 0.6f : 0.0f;
                case SectionKind::PreChorus:
                    return 0.7f;
                case SectionKind::Chorus:
                    return 0.8f;
                case SectionKind::Bridge:
                    return dance ? 0.55f : 0.0f;
                case SectionKind::Build:
                    return 0.8f;
                case SectionKind::FinalChorus:
                    return 0.95f;
                case SectionKind::Outro:
                    return 0.5f;
            }
            break;
    }
    return 0.0f;
}

}  // namespace songsynth
