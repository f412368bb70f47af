/*
 * Plays one plucked note with a delay line as the string. A filtered noise burst is fed into the
 * loop during the first period, and each trip round loses a little level and treble. DC blocking,
 * body, drive and envelope work outside the loop, so they colour the sound without changing how
 * the string decays. The result is added to what out already holds.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/songsynth/dsp/delay_line.hpp"
#include "tools/songsynth/instruments/instrument.hpp"

namespace songsynth {

int RenderPluck(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                engine::RandomSource& rng) {
    const PluckParams& p = patch.pluck;
    const float hz = std::clamp(MidiToHz(note.midi + 12.0f * patch.octave), 20.0f, 4000.0f);
    const float period = kSampleRateF / hz;
    // The loop filter's own half-sample delay is part of the period.
    const float damping = 0.5f * (1.0f - std::clamp(p.brightness, 0.0f, 1.0f));
    // The two-tap average below delays by damping samples: brightness 0.35 gives 0.325. Without
    // the correction notes would sound flat.
    const float readDelay = std::max(1.0f, period - damping);
    DelayLine string;
    string.Allocate(static_cast<int>(period) + 4);

    const float t60 = std::clamp(p.decaySeconds * std::sqrt(440.0f / hz), 0.05f, 12.0f);
    // Loss per trip, chosen so that t60 * hz trips multiply to 0.001, or -60 dB: 2.2 s at 440 Hz
    // is 968 trips of about 0.9929.
    const float ringLoss = std::pow(10.0f, -3.0f / (t60 * hz));
    const float muteLoss = std::pow(10.0f, -3.0f / (std::max(0.005f, p.muteSeconds) * hz));

    // Excitation: a burst of coloured noise one period long, combed at the pick position.
    const int burst = static_cast<int>(period);
    std::vector<float> excitation(static_cast<size_t>(burst) + 1, 0.0f);
    OnePole pickTone;
    pickTone.SetCutoff(p.pickHz * (0.4f + note.velocity));
    for (int i = 0; i < burst; ++i) excitation[i] = pickTone.LowPass(White(rng));
    const int pickOffset = std::clamp(static_cast<int>(p.pickPosition * period), 1, burst);
    // Runs downwards so that it subtracts samples not yet combed.
    for (int i = burst - 1; i >= pickOffset; --i) excitation[i] -= excitation[i - pickOffset];

    Adsr amp;
    amp.Start(patch.amp);
    OnePole dcBlock, cabinet1, cabinet2;
    dcBlock.SetCutoff(25.0f);
    cabinet1.SetCutoff(4200.0f);
    cabinet2.SetCutoff(5200.0f);
    Svf body;
    if (p.bodyHz > 0.0f) body.SetParams(p.bodyHz, 0.4f);
    NoteMotion motion{patch, note.startFrame};
    const float level = note.velocity * (0.5f + 0.5f * note.velocity) * patch.gain;
    const float driveGain = 1.0f + p.drive * 12.0f;
    // Scaled so that an input of 0.5 still comes out as 0.5 at any drive.
    const float driveNorm = 1.0f / SoftClip(driveGain * 0.5f);

    float loss = ringLoss;
    float quietRun = 0.0f;
    float delay = readDelay;
    float tremolo = 1.0f;
    int n = 0;
    for (; n < maxFrames; ++n) {
        if (n == note.gateFrames) {
            amp.Release();
            loss = muteLoss;
        }
        if (n % kControlInterval == 0) {
            delay = std::max(1.0f, readDelay / motion.PitchRatio(n));
            tremolo = motion.Tremolo(n);
        }
        float a = string.ReadFractional(delay);
        float b = string.ReadFractional(delay + 1.0f);
        float y = loss * ((1.0f - damping) * a + damping * b);
        if (n < burst) y += excitation[n] * note.velocity;
        string.Write(y);
        float sample = dcBlock.HighPass(y);
        if (p.bodyHz > 0.0f) sample += 0.6f * body.Process(sample, FilterMode::BandPass);
        if (p.drive > 0.0f) {
            sample = SoftClip(sample * driveGain) * driveNorm * 0.5f;
            sample = cabinet2.LowPass(cabinet1.LowPass(sample));
        }
        out[n] += sample * amp.Next() * level * tremolo;
        quietRun = std::fabs(y) < 1e-4f ? quietRun + 1.0f : 0.0f;
        // A silent string ends the note early, but only after the gate and two quiet periods.
        if (amp.Done() || (n > note.gateFrames && quietRun > period * 2.0f)) break;
    }
    return n;
}

}  // namespace songsynth
