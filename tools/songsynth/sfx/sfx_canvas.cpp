/*
 * Layers notes, noise sweeps and glides by adding them into a stereo buffer of fixed length, with
 * a mono, unpanned sum kept beside it as the reverb's input. Notes and glides go through a mono
 * scratch and AddMono, while sweeps write directly because their pan moves. The layers share one
 * random generator, so reordering the calls can change the samples. Finish works on a copy.
 */
#include "tools/songsynth/sfx/sfx_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/dsp/dynamics.hpp"
#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/dsp/oscillator.hpp"
#include "tools/songsynth/dsp/reverb.hpp"
#include "tools/songsynth/instruments/instrument.hpp"
#include "tools/songsynth/mix/master.hpp"

namespace songsynth {

SfxCanvas::SfxCanvas(double seconds, uint64_t seed) : rng_(seed) {
    buffer_.Resize(static_cast<size_t>(SecondsToFrames(seconds)));
    send_.assign(buffer_.Frames(), 0.0f);
}

void SfxCanvas::AddMono(const std::vector<float>& mono, int offset, float level, float pan) {
    float gl, gr;
    PanGains(pan, gl, gr);
    for (size_t i = 0; i < mono.size(); ++i) {
        size_t n = static_cast<size_t>(offset) + i;
        if (n >= buffer_.Frames()) break;
        buffer_.left[n] += mono[i] * level * gl;
        buffer_.right[n] += mono[i] * level * gr;
        // Taken before panning, so a layer's share of the reverb does not depend on its place in
        // the stereo field.
        send_[n] += mono[i] * level;
    }
}

void SfxCanvas::Note(const Patch& patch, float midi, double start, double length, float velocity,
                     float pan, float level) {
    int offset = SecondsToFrames(start);
    int room = static_cast<int>(buffer_.Frames()) - offset;
    if (room <= 0) return;
    // The scratch runs to the end of the canvas, not just the held length, so the note has space
    // to ring on.
    std::vector<float> mono(static_cast<size_t>(room), 0.0f);
    NoteRequest request{midi, velocity, std::max(1, SecondsToFrames(length)), offset};
    int written = RenderNote(patch, request, mono.data(), room, rng_);
    mono.resize(static_cast<size_t>(written));
    AddMono(mono, offset, level, pan);
}

void SfxCanvas::NoiseSweep(double start, double length, float fromHz, float toHz, float level,
                           float shape, float panFrom, float panTo, float resonance) {
    int offset = SecondsToFrames(start);
    int frames = SecondsToFrames(length);
    Svf band;
    float gl, gr;
    for (int i = 0; i < frames; ++i) {
        size_t n = static_cast<size_t>(offset + i);
        if (n >= buffer_.Frames()) break;
        float t = static_cast<float>(i) / static_cast<float>(frames);
        // Equal ratios in equal times: 450 to 4500 Hz passes about 1423 Hz halfway, so both ends
        // must be above zero. Stepping every 16 samples saves work, and i = 0 sets the filter
        // before its first use.
        if (i % 16 == 0) band.SetParams(fromHz * std::pow(toHz / fromHz, t), resonance);
        // A smooth hump whose peak sits at `shape` of the way through.
        float peak = std::clamp(shape, 0.02f, 0.98f);
        // The clamp keeps both divisors above zero. With a peak at 0.7, t = 0.175 gives 0.25,
        // which the next line eases to about 0.16.
        float env = t < peak ? t / peak : (1.0f - t) / (1.0f - peak);
        env = env * env * (3.0f - 2.0f * env);
        float x = band.Process(White(rng_), FilterMode::BandPass) * env * level;
        PanGains(panFrom + (panTo - panFrom) * t, gl, gr);
        buffer_.left[n] += x * gl;
        buffer_.right[n] += x * gr;
        send_[n] += x;
    }
}

void SfxCanvas::Glide(Wave wave, double start, double length, float fromHz, float toHz, float level,
                      float decaySeconds, float pan) {
    int offset = SecondsToFrames(start);
    int frames = SecondsToFrames(length);
    std::vector<float> mono(static_cast<size_t>(std::max(0, frames)), 0.0f);
    Oscillator osc;
    const int attack = std::max(1, static_cast<int>(0.002f * kSampleRateF));
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        float hz = fromHz * std::pow(toHz / fromHz, t);
        float env = std::exp(-(static_cast<float>(i) / kSampleRateF) / decaySeconds);
        // A 2 ms rise and a linear fall over the last 90 frames, since the decay alone can stop
        // well above zero and click.
        env *=
            std::min(1.0f, static_cast<float>(i) / attack) * std::min(1.0f, (frames - i) / 90.0f);
        mono[static_cast<size_t>(i)] = osc.Next(wave, hz / kSampleRateF, 0.5f, rng_) * env;
    }
    AddMono(mono, offset, level, pan);
}

StereoBuffer SfxCanvas::Finish(float peakDb, float room) {
    StereoBuffer out = buffer_;
    if (room > 0.0f) {
        std::vector<float> wetL(out.Frames(), 0.0f), wetR(out.Frames(), 0.0f);
        Reverb({0.6f, 0.9f, 6000.0f, 8.0f})
            .Process(send_.data(), wetL.data(), wetR.data(), out.Frames());
        for (size_t n = 0; n < out.Frames(); ++n) {
            out.left[n] += wetL[n] * room;
            out.right[n] += wetR[n] * room;
        }
    }
    float peak = PeakOf(out);
    // The peak includes the reverb mixed in above; a silent canvas skips the division by zero.
    if (peak > 0.0f) ScaleBuffer(out, DbToGain(peakDb) / peak);
    Limit(out, DbToGain(-1.0f));
    // The longer fade is capped at a quarter of a short sound: 4000 frames give 1000, and 8000 or
    // more give 2000.
    FadeEdges(out, 16, static_cast<int>(std::min<size_t>(out.Frames() / 4, 2000)));
    return out;
}

}  // namespace songsynth
