/*
 * Builds a text table from a score and its finished audio: a summary line, then one row per bar
 * with its levels, the section starting there and the lead and counter notes that begin in it.
 * Bars must be walked in order, because the band filters and the section index carry over from one
 * bar to the next.
 */
#include "tools/songsynth/mix/report.hpp"

#include <cmath>

#include <fmt/format.h>

#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/mix/master.hpp"
#include "tools/songsynth/mix/mixer.hpp"

namespace songsynth {

namespace {
std::string NoteName(float midi) {
    static const char* kNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    // MIDI 60 gives index 0 and octave 60 / 12 - 1 = 4, so C4. Adding 12 before the second modulo
    // keeps the index within the table for negative numbers.
    int m = static_cast<int>(std::lround(midi));
    return fmt::format("{}{}", kNames[((m % 12) + 12) % 12], m / 12 - 1);
}

// The notes of one track that start in a bar, as "C5 . E5" with one slot per beat.
std::string BarNotes(const Track& track, double start, double end) {
    std::string out;
    for (const NoteEvent& n : track.notes) {
        // The same small tolerance at both ends puts a note at beat 3.9999999 in the bar starting
        // at beat 4, and in that bar only.
        if (n.beat < start - 1e-6 || n.beat >= end - 1e-6) continue;
        if (!out.empty()) out += ' ';
        out += NoteName(n.midi);
    }
    return out;
}
}  // namespace

std::string DescribeRender(const Score& score, const StereoBuffer& audio) {
    std::string out = fmt::format("loud-part RMS {:.1f} dBFS, peak {:.2f} dBFS, {:.3f} s\n",
                                  GainToDb(LoudPartRms(audio)), GainToDb(PeakOf(audio)),
                                  static_cast<double>(audio.Frames()) / kSampleRate);
    out += "bar  section        rms   low   mid  high  (dB; low < 250 Hz < mid < 2.5 kHz < high)\n";
    OnePole lowSplit, highSplit;
    lowSplit.SetCutoff(250.0f);
    highSplit.SetCutoff(2500.0f);
    size_t section = 0;
    for (int bar = 0; bar < score.bars; ++bar) {
        size_t a =
            static_cast<size_t>(SecondsToFrames(score.BeatToSeconds(bar * score.beatsPerBar)));
        size_t b = static_cast<size_t>(
            SecondsToFrames(score.BeatToSeconds((bar + 1) * score.beatsPerBar)));
        // A preview ends the table early, and its last bar is measured over the frames it has.
        if (a >= audio.Frames()) break;
        b = std::min(b, audio.Frames());
        double all = 0, low = 0, mid = 0, high = 0;
        for (size_t n = a; n < b; ++n) {
            // The bands are measured on the mono sum, so opposite signals in the two channels
            // cancel here but still count in the summary's RMS.
            float m = 0.5f * (audio.left[n] + audio.right[n]);
            float l = lowSplit.LowPass(m);
            float h = highSplit.HighPass(m);
            // The middle is whatever the other two filters leave, so the samples add up exactly,
            // though the band powers need not.
            float md = m - l - h;
            all += m * m;
            low += l * l;
            mid += md * md;
            high += h * h;
        }
        double count = static_cast<double>(std::max<size_t>(1, b - a));
        // The floor turns silence into -120 dB, not the logarithm of zero.
        auto db = [&](double p) { return 10.0 * std::log10(std::max(1e-12, p / count)); };
        while (section + 1 < score.sections.size() && score.sections[section + 1].startBar <= bar)
            ++section;
        const Section& s = score.sections[section];
        std::string melody;
        for (const Track& t : score.tracks) {
            if (t.role != Role::Lead && t.role != Role::Counter) continue;
            std::string notes = BarNotes(t, bar * score.beatsPerBar, (bar + 1) * score.beatsPerBar);
            if (!notes.empty()) melody += fmt::format("  {}: {}", t.name, notes);
        }
        out += fmt::format("{:3d}  {:<13} {:5.1f} {:5.1f} {:5.1f} {:5.1f}{}\n", bar + 1,
                           bar == s.startBar ? SectionName(s.kind) : "", db(all), db(low), db(mid),
                           db(high), melody);
    }
    return out;
}

}  // namespace songsynth
