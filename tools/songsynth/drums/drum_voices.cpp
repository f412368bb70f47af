/*
 * Synthesises each drum hit sample by sample from sines, square waves and filtered noise.
 * RenderDrum clamps the velocity and picks a voice function, and that voice works out its length,
 * sets up its own oscillators, filters and envelopes, and adds its samples to the output. No voice
 * state survives a hit; only the caller's random generator carries on from one to the next, so the
 * order of hits affects their noise. Several instruments share one voice with different
 * parameters.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/songsynth/drums/drum_kit.hpp"
#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/dsp/oscillator.hpp"

namespace songsynth {

namespace {

// Decays of the form exp(-t / tau), stepped per sample.
struct Decay {
    // The time constant is held to at least one sample, so a decay of 0 gives a very short
    // envelope instead of a division by zero.
    explicit Decay(float tau) : coef(std::exp(-1.0f / std::max(1.0f, tau * kSampleRateF))) {}
    // Returns the level before stepping it, so the first sample gets exactly 1. Call it once per
    // output sample, or the decay time changes.
    float Next() {
        float v = level;
        level *= coef;
        return v;
    }
    float coef;
    float level = 1.0f;
};

// Voices ask for five or six time constants, where the envelope has fallen to about 0.7% or 0.25%,
// so the cut at the end is barely heard. The cap at maxFrames keeps the loops inside the caller's
// buffer.
int FramesFor(float seconds, int maxFrames) {
    return std::min(maxFrames, static_cast<int>(seconds * kSampleRateF));
}

// The six detuned square waves of the classic analogue cymbal circuit.
class MetalBank {
public:
    explicit MetalBank(float scale) {
        constexpr std::array<float, 6> kBase = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
        for (size_t i = 0; i < kBase.size(); ++i) dt_[i] = kBase[i] * scale / kSampleRateF;
    }
    float Next(engine::RandomSource& rng) {
        float sum = 0.0f;
        for (size_t i = 0; i < dt_.size(); ++i)
            sum += osc_[i].Next(Wave::Square, dt_[i], 0.5f, rng);
        // Averaging the six waves keeps the bank at the level of a single oscillator, so it can be
        // balanced against noise.
        return sum * (1.0f / 6.0f);
    }

private:
    std::array<float, 6> dt_{};
    std::array<Oscillator, 6> osc_;
};

// A sine whose pitch drops quickly from startHz to endHz, plus a short noise click, both driven
// through the soft clipper. With the default tuning it starts at 170 Hz and has reached about 94
// Hz after 0.04 seconds.
int Kick(const DrumKit& kit, float vel, float* out, int max, engine::RandomSource& rng) {
    const KickTuning& k = kit.kick;
    int frames = FramesFor(k.decay * 5.0f, max);
    float phase = 0.0f;
    Decay amp(k.decay), pitch(k.pitchDecay), click(0.004f);
    OnePole clickTone;
    clickTone.SetCutoff(2500.0f);
    const float driveGain = 1.0f + k.drive * 4.0f;
    // Dividing by the clipper's output at driveGain brings an input of 1 back to 1, so more drive
    // changes the tone without raising that peak.
    const float norm = 1.0f / SoftClip(driveGain);
    for (int n = 0; n < frames; ++n) {
        float hz = k.endHz + (k.startHz - k.endHz) * pitch.Next();
        // The phase counts cycles and may grow past 1, because FastSin01 wraps it.
        phase += hz / kSampleRateF;
        // This ramp of 20 samples, about half a millisecond, shapes only the body; the tick stays
        // outside it and keeps its sharp onset.
        float attack = std::min(1.0f, static_cast<float>(n) / 20.0f);
        float body = FastSin01(phase) * amp.Next() * attack;
        float tick = (White(rng) - clickTone.LowPass(White(rng))) * click.Next() * k.click;
        out[n] += SoftClip((body + tick) * driveGain) * norm * vel;
    }
    return frames;
}

// Two sines form the drum's body and band-limited noise forms the wires. The envelopes are
// separate, and the longer one sets the length.
int Snare(const DrumKit& kit, float vel, float* out, int max, engine::RandomSource& rng) {
    const SnareTuning& s = kit.snare;
    int frames = FramesFor(std::max(s.toneDecay, s.noiseDecay) * 6.0f, max);
    float p1 = 0.0f, p2 = 0.0f;
    Decay tone(s.toneDecay), noise(s.noiseDecay), bend(0.015f);
    OnePole low, high;
    high.SetCutoff(1400.0f);
    low.SetCutoff(s.noiseHz);
    for (int n = 0; n < frames; ++n) {
        // Both partials start 40% sharp and settle within a few hundredths of a second: 185 Hz
        // begins at 259 Hz.
        float b = 1.0f + 0.4f * bend.Next();
        p1 += s.toneHz * b / kSampleRateF;
        p2 += s.toneHz * 1.62f * b / kSampleRateF;
        float t = tone.Next();
        // Raising wires lowers the body only to half, so some tone remains even at 1. At the
        // default 0.75 the body is scaled by 0.625.
        float body = (FastSin01(p1) + 0.5f * FastSin01(p2)) * t * (1.0f - 0.5f * s.wires);
        float hiss = low.LowPass(high.HighPass(White(rng))) * noise.Next() * s.wires * 1.8f;
        out[n] += (body + hiss) * vel;
    }
    return frames;
}

int Clap(const DrumKit& kit, float vel, float* out, int max, engine::RandomSource& rng) {
    // The extra 0.035 seconds makes room for the three bursts, which last about 0.0315, before the
    // tail's six time constants.
    int frames = FramesFor(0.035f + kit.clapDecay * 6.0f, max);
    Svf band;
    band.SetParams(1150.0f, 0.35f);
    const int burst = static_cast<int>(0.0105f * kSampleRateF);
    Decay tail(kit.clapDecay);
    for (int n = 0; n < frames; ++n) {
        float env;
        if (n < burst * 3) {
            // Several hands a few milliseconds apart: the flutter that makes a clap a clap.
            float within = static_cast<float>(n % burst) / kSampleRateF;
            // Each burst lasts 463 samples, three time constants, so it falls to about 5% before
            // the next one jumps back to 1.
            env = std::exp(-within / 0.0035f);
        } else {
            // The tail is stepped only here, so it starts at full level once the bursts are over.
            env = tail.Next();
        }
        out[n] += band.Process(White(rng), FilterMode::BandPass) * env * vel * 2.0f;
    }
    return frames;
}

// The decay is a parameter rather than read from the kit, which lets closed hat, open hat and
// tambourine share this voice.
int Hat(const DrumKit& kit, float decay, float vel, float* out, int max,
        engine::RandomSource& rng) {
    const HatTuning& h = kit.hat;
    int frames = FramesFor(decay * 6.0f, max);
    // The default toneHz of 9000 gives a scale of 1.9125, which moves the lowest square from 205.3
    // Hz to about 393 Hz. The same toneHz centres the band filter, so the two move together.
    MetalBank metal(h.toneHz / 8000.0f * 1.7f);
    Svf band;
    band.SetParams(h.toneHz, 0.3f);
    OnePole high;
    high.SetCutoff(6500.0f);
    Decay amp(decay);
    for (int n = 0; n < frames; ++n) {
        float x = h.metal * metal.Next(rng) + (1.0f - h.metal) * White(rng);
        float y = high.HighPass(band.Process(x, FilterMode::BandPass));
        float attack = std::min(1.0f, static_cast<float>(n) / 30.0f);
        out[n] += y * amp.Next() * attack * vel * 2.2f;
    }
    return frames;
}

int Cymbal(float toneHz, float decay, float highCut, float vel, float* out, int max,
           engine::RandomSource& rng) {
    int frames = FramesFor(decay * 5.0f, max);
    MetalBank metal(toneHz / 8000.0f * 1.3f);
    OnePole high, low;
    high.SetCutoff(highCut);
    low.SetCutoff(12000.0f);
    Decay amp(decay), splash(0.06f);
    for (int n = 0; n < frames; ++n) {
        float x = 0.45f * metal.Next(rng) + 0.55f * White(rng);
        float y = low.LowPass(high.HighPass(x));
        float attack = std::min(1.0f, static_cast<float>(n) / 60.0f);
        // A 60 ms splash lies over the long decay, giving a bright strike followed by a quieter
        // wash. The two weights add up to 1.2 at the start.
        out[n] += y * (0.6f * amp.Next() + 0.6f * splash.Next()) * attack * vel * 1.4f;
    }
    return frames;
}

// A sine with a falling pitch and a brief noise slap, used for toms, congas and other struck
// sounds. A bendAmount of 0.5 starts a 110 Hz tom near 165 Hz, while 0 holds the pitch steady.
int Tone(float hz, float bendAmount, float decay, float noise, float vel, float* out, int max,
         engine::RandomSource& rng) {
    int frames = FramesFor(decay * 5.0f, max);
    float phase = 0.0f;
    Decay amp(decay), bend(0.04f), slap(0.006f);
    OnePole high;
    high.SetCutoff(2000.0f);
    for (int n = 0; n < frames; ++n) {
        phase += hz * (1.0f + bendAmount * bend.Next()) / kSampleRateF;
        float attack = std::min(1.0f, static_cast<float>(n) / 30.0f);
        float y = FastSin01(phase) * amp.Next() * attack;
        // The noise is drawn even when its amount is 0, so the generator advances once per frame
        // regardless. Skipping the draw would change the sounds rendered after this one.
        y += noise * high.HighPass(White(rng)) * slap.Next();
        out[n] += y * vel;
    }
    return frames;
}

int NoiseBurst(float highPassHz, float lowPassHz, float attack, float decay, float gain, float vel,
               float* out, int max, engine::RandomSource& rng) {
    int frames = FramesFor(attack + decay * 5.0f, max);
    OnePole high, low;
    high.SetCutoff(highPassHz);
    low.SetCutoff(lowPassHz);
    const int attackFrames = std::max(1, static_cast<int>(attack * kSampleRateF));
    Decay amp(decay);
    for (int n = 0; n < frames; ++n) {
        // The decay is not stepped during the attack, so it takes over at 1 where the linear rise
        // ends. The shaker's 0.012 seconds make a rise of 529 samples.
        float env = n < attackFrames ? static_cast<float>(n) / attackFrames : amp.Next();
        out[n] += low.LowPass(high.HighPass(White(rng))) * env * gain * vel;
    }
    return frames;
}

int Cowbell(float vel, float* out, int max, engine::RandomSource& rng) {
    int frames = FramesFor(0.5f, max);
    Oscillator a, b;
    Svf band;
    band.SetParams(2400.0f, 0.4f);
    Decay fast(0.03f), slow(0.12f);
    for (int n = 0; n < frames; ++n) {
        float x = a.Next(Wave::Square, 562.0f / kSampleRateF, 0.5f, rng) +
                  b.Next(Wave::Square, 845.0f / kSampleRateF, 0.5f, rng);
        // The fast part gives the knock and the slow part the ring. The 0.5 second length covers
        // about four of the slow time constants.
        out[n] += band.Process(x, FilterMode::BandPass) *
                  (0.6f * fast.Next() + 0.4f * slow.Next()) * vel * 0.8f;
    }
    return frames;
}

// Frequency modulation: one sine shifts the phase of another. The modulation fades in 0.4 of the
// decay time, so the sound starts bright and ends close to a pure sine. Both phases start at 0, so
// the first sample is silent and no attack ramp is needed.
int Bell(float hz, float ratio, float decay, float vel, float* out, int max) {
    int frames = FramesFor(decay * 5.0f, max);
    float car = 0.0f, mod = 0.0f;
    Decay amp(decay), index(decay * 0.4f);
    for (int n = 0; n < frames; ++n) {
        float m = FastSin01(mod) * 1.6f * index.Next();
        // The factor 0.159 is about 1 / (2 * pi) and converts radians to the cycles FastSin01
        // expects; the peak shift of 1.6 radians is about a quarter of a cycle.
        out[n] += FastSin01(car + m * 0.159f) * amp.Next() * vel * 0.7f;
        car += hz / kSampleRateF;
        mod += hz * ratio / kSampleRateF;
    }
    return frames;
}

// Eight-bit noise: white noise held for several samples, like a console's noise channel.
int ChipNoise(float rateHz, float decay, float vel, float* out, int max,
              engine::RandomSource& rng) {
    int frames = FramesFor(decay * 5.0f, max);
    const float step = rateHz / kSampleRateF;
    // Starting the clock at 1 forces a random draw on the first sample, so the hit does not open
    // with silence.
    float clock = 1.0f, held = 0.0f;
    Decay amp(decay);
    for (int n = 0; n < frames; ++n) {
        clock += step;
        if (clock >= 1.0f) {
            // Subtracting 1 instead of resetting keeps the fraction, so the average rate is right.
            // At 7000 Hz each value is held for six or seven samples.
            clock -= 1.0f;
            held = White(rng) > 0.0f ? 1.0f : -1.0f;
        }
        out[n] += held * amp.Next() * vel * 0.5f;
    }
    return frames;
}

int ChipKick(float vel, float* out, int max) {
    int frames = FramesFor(0.16f, max);
    float phase = 0.0f;
    Decay pitch(0.03f);
    for (int n = 0; n < frames; ++n) {
        phase += (45.0f + 380.0f * pitch.Next()) / kSampleRateF;
        float tri = 1.0f - 4.0f * std::fabs(Wrap01(phase) - 0.5f);
        // The fade is measured against the actual frame count, so it still approaches zero at the
        // end when maxFrames shortens the hit.
        float env = 1.0f - static_cast<float>(n) / frames;
        out[n] += tri * env * vel;
    }
    return frames;
}

}  // namespace

// The buffer must hold maxFrames samples that are already initialised, because voices add to it.
// The return value is the length of the hit, or 0 when nothing is drawn.
int RenderDrum(DrumSound sound, const DrumKit& kit, float velocity, float* out, int maxFrames,
               engine::RandomSource& rng) {
    if (maxFrames <= 0) return 0;
    const float v = std::clamp(velocity, 0.0f, 1.2f);
    if (kit.chip) {
        switch (sound) {
            case DrumSound::Kick:
                return ChipKick(v, out, maxFrames);
            case DrumSound::Snare:
            case DrumSound::Clap:
                return ChipNoise(7000.0f, 0.07f, v, out, maxFrames, rng);
            case DrumSound::ClosedHat:
                return ChipNoise(22000.0f, 0.018f, v, out, maxFrames, rng);
            case DrumSound::OpenHat:
                return ChipNoise(22000.0f, 0.09f, v, out, maxFrames, rng);
            case DrumSound::Crash:
                return ChipNoise(15000.0f, 0.35f, v, out, maxFrames, rng);
            // Sounds without a chip version leave this switch and use the ordinary voices below,
            // so a chip kit still plays toms and percussion.
            default:
                break;
        }
    }
    switch (sound) {
        case DrumSound::Kick:
            return Kick(kit, v, out, maxFrames, rng);
        case DrumSound::Snare:
            return Snare(kit, v, out, maxFrames, rng);
        case DrumSound::Clap:
            return Clap(kit, v, out, maxFrames, rng);
        case DrumSound::ClosedHat:
            return Hat(kit, kit.hat.closedDecay, v, out, maxFrames, rng);
        case DrumSound::OpenHat:
            return Hat(kit, kit.hat.openDecay, v * 0.8f, out, maxFrames, rng);
        case DrumSound::Ride:
            return Cymbal(5200.0f, 0.9f, 2500.0f, v * 0.55f, out, maxFrames, rng);
        case DrumSound::Crash:
            return Cymbal(7000.0f, kit.crashDecay, 3000.0f, v, out, maxFrames, rng);
        case DrumSound::TomLow:
            return Tone(kit.tomHz, 0.5f, 0.32f, 0.3f, v, out, maxFrames, rng);
        case DrumSound::TomMid:
            return Tone(kit.tomHz * 1.33f, 0.5f, 0.26f, 0.3f, v, out, maxFrames, rng);
        case DrumSound::TomHigh:
            return Tone(kit.tomHz * 1.75f, 0.5f, 0.22f, 0.3f, v, out, maxFrames, rng);
        case DrumSound::Shaker:
            return NoiseBurst(5500.0f, 12000.0f, 0.012f, 0.035f, 1.6f, v, out, maxFrames, rng);
        case DrumSound::Tambourine:
            // Shares the kit's hat tuning with a fixed decay, so retuning the hats changes the
            // tambourine as well.
            return Hat(kit, 0.11f, v * 0.9f, out, maxFrames, rng);
        case DrumSound::Rim:
            // The noise amount of 1.5 exceeds the tone's level, so the slap dominates this very
            // short sound.
            return Tone(1700.0f, 0.0f, 0.012f, 1.5f, v, out, maxFrames, rng);
        case DrumSound::Clave:
            return Tone(2500.0f, 0.0f, 0.035f, 0.0f, v * 0.8f, out, maxFrames, rng);
        case DrumSound::Cowbell:
            return Cowbell(v, out, maxFrames, rng);
        case DrumSound::CongaLow:
            return Tone(kit.congaHz, 0.15f, 0.2f, 0.25f, v, out, maxFrames, rng);
        case DrumSound::CongaHigh:
            return Tone(kit.congaHz * 1.45f, 0.15f, 0.15f, 0.5f, v, out, maxFrames, rng);
        case DrumSound::Bongo:
            return Tone(kit.congaHz * 2.1f, 0.2f, 0.09f, 0.4f, v, out, maxFrames, rng);
        case DrumSound::Surdo:
            return Tone(62.0f, 0.3f, 0.45f, 0.1f, v, out, maxFrames, rng);
        case DrumSound::Agogo:
            return Bell(880.0f, 1.41f, 0.12f, v, out, maxFrames);
        case DrumSound::Timbale:
            return Bell(560.0f, 2.3f, 0.14f, v, out, maxFrames);
        case DrumSound::Brush:
            return NoiseBurst(1800.0f, 6000.0f, 0.02f, 0.07f, 1.3f, v, out, maxFrames, rng);
        case DrumSound::Snap:
            return NoiseBurst(1600.0f, 4000.0f, 0.001f, 0.018f, 2.2f, v, out, maxFrames, rng);
        case DrumSound::Count:
            break;
    }
    return 0;
}

}  // namespace songsynth
