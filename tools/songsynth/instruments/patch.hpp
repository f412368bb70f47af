#pragma once
// An instrument patch: which synthesis engine plays a note and how it is set. A patch is plain
// data, so styles can take one from the library and adjust a field or two.

#include "tools/songsynth/dsp/envelope.hpp"
#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/dsp/oscillator.hpp"

namespace songsynth {

enum class Engine { Subtractive, Fm, Pluck, Organ };

// Oscillators into a filter: leads, basses, pads, strings, brass, reeds and chip voices.
struct SubtractiveParams {
    Wave wave1 = Wave::Saw;
    Wave wave2 = Wave::Saw;
    float mix2 = 0.0f;         // level of the second oscillator
    float detuneCents = 0.0f;  // of the second oscillator (and the unison spread)
    float semitones2 = 0.0f;
    float pulseWidth = 0.5f;
    float subLevel = 0.0f;    // sine one octave down
    float noiseLevel = 0.0f;  // breath or grit
    int unison = 1;           // voices of oscillator one, spread by detuneCents
    FilterMode filter = FilterMode::LowPass;
    float cutoffHz = 2000.0f;
    float keyTrack = 0.5f;    // 1 follows the note fully
    float envOctaves = 2.0f;  // filter envelope depth
    float velocityOctaves = 1.0f;
    float resonance = 0.1f;
    AdsrParams filterEnv{0.002f, 0.3f, 0.3f, 0.2f};
    float drive = 0.0f;  // pre-output saturation
};

// Two-operator FM with an extra fast "tine" modulator: pianos, bells, mallets, steel pans.
struct FmParams {
    float carrierRatio = 1.0f;
    float modRatio = 1.0f;
    float index = 2.0f;         // peak modulation index
    float indexSustain = 0.2f;  // share of the index that stays after the decay
    float indexDecay = 0.5f;    // seconds
    float feedback = 0.0f;
    float tineRatio = 0.0f;  // 0 = no tine operator
    float tineIndex = 0.0f;
    float tineDecay = 0.02f;
    float velocityIndex = 0.6f;  // harder notes are brighter
    float detuneCents = 0.0f;    // a second carrier, for a chorused tone
};

// Karplus-Strong string: guitars, basses, harps, plucked synths.
struct PluckParams {
    float decaySeconds = 2.0f;  // T60 of a middle-A string; lower strings ring longer
    float brightness = 0.5f;    // loop filter: 0 dark, 1 bright
    float pickHz = 4000.0f;     // excitation colour
    float pickPosition = 0.2f;  // comb of the pluck point
    float drive = 0.0f;         // distortion for rock guitars
    float bodyHz = 0.0f;        // optional body resonance
    float muteSeconds = 0.05f;  // how fast the string is damped when the note ends
};

// Drawbar organ: sine partials, key click, optional Leslie-like tremolo.
struct OrganParams {
    // Levels of the 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3' and 1' drawbars.
    float drawbars[9] = {0.6f, 0.0f, 1.0f, 0.5f, 0.0f, 0.3f, 0.0f, 0.0f, 0.0f};
    float click = 0.3f;
};

struct Patch {
    Engine engine = Engine::Subtractive;
    AdsrParams amp{0.005f, 0.3f, 0.7f, 0.2f};
    float gain = 1.0f;
    float vibratoHz = 5.5f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.25f;   // seconds before vibrato fades in
    float pitchDropSemis = 0.0f;  // a scoop from below (negative) or above (positive) the note
    float pitchDropSeconds = 0.03f;
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f;
    float octave = 0.0f;  // octaves added to every note
    SubtractiveParams sub;
    FmParams fm;
    PluckParams pluck;
    OrganParams organ;
};

}  // namespace songsynth
