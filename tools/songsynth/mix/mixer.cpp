/*
 * Turns a score into a finished stereo master. Tracks, drum sounds and effects take turns in one
 * mono scratch line, are levelled there and then added to a music or drum bus and to mono reverb
 * and echo sends. Sweeps filter the music bus before the drums join it, so drums and transitions
 * stay unfiltered. The echo has to run before the reverb, since part of its output feeds the
 * reverb send. One random source passes through tracks, drums and effects in turn, so their order
 * is part of what a seed reproduces.
 */
#include "tools/songsynth/mix/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/dsp/dynamics.hpp"
#include "tools/songsynth/dsp/echo.hpp"
#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/dsp/reverb.hpp"
#include "tools/songsynth/mix/master.hpp"
#include "tools/songsynth/mix/note_cache.hpp"

namespace songsynth {

namespace {

// All lines have the full length of the render, so a frame index means the same moment in each.
// Whoever uses scratch must clear it first, because it still holds the previous sound.
struct Buses {
    explicit Buses(size_t frames)
        : reverb(frames, 0.0f), echo(frames, 0.0f), scratch(frames, 0.0f) {
        music.Resize(frames);
        drums.Resize(frames);
    }
    StereoBuffer music, drums;
    std::vector<float> reverb, echo, scratch;
};

// RMS of the busier half of the windows in which the track sounds at all.
float ActiveRms(const std::vector<float>& x) {
    constexpr size_t kWindow = 2048;
    std::vector<double> powers;
    // Only full windows are measured. A track shorter than 2048 frames therefore reads as 0, and
    // RenderTracks leaves it out.
    for (size_t start = 0; start + kWindow <= x.size(); start += kWindow) {
        double sum = 0.0;
        for (size_t i = start; i < start + kWindow; ++i) sum += static_cast<double>(x[i]) * x[i];
        double power = sum / kWindow;
        // A mean square of 1e-9 is -90 dB. Dropping windows below it keeps rests from pulling the
        // level down, which would make a sparse part come out too loud.
        if (power > 1e-9) powers.push_back(power);
    }
    if (powers.empty()) return 0.0f;
    std::sort(powers.begin(), powers.end(), std::greater<>());
    // Five sounding windows give the two strongest; a single one would give 0, so the max keeps
    // it.
    size_t count = std::max<size_t>(1, powers.size() / 2);
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += powers[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// 0..1 envelope that jumps up at every kick and dies away within about a quarter beat: what
// ducked tracks are turned down by.
std::vector<float> KickEnvelope(const Score& score, size_t frames) {
    std::vector<float> env(frames, 0.0f);
    // At 120 bpm tau is 60 / 120 * 0.2 = 0.1 s, and the envelope is followed for four of these,
    // 0.4 s, by which time it has fallen to about 2 %.
    const float tau = static_cast<float>(60.0 / score.bpm * 0.2);
    const int attack = static_cast<int>(0.004f * kSampleRateF);
    const int length = static_cast<int>(tau * 4.0f * kSampleRateF);
    for (const DrumHit& hit : score.drums) {
        if (hit.sound != DrumSound::Kick) continue;
        int start = SecondsToFrames(score.BeatToSeconds(hit.beat));
        for (int i = 0; i < length && start + i < static_cast<int>(frames); ++i) {
            float t = static_cast<float>(i) / kSampleRateF;
            // The rise is a 4 ms ramp, not a step, because a sudden drop in a ducked track's gain
            // would click.
            float v = i < attack ? static_cast<float>(i) / attack
                                 : std::exp(-(t - attack / kSampleRateF) / tau);
            float& e = env[static_cast<size_t>(start + i)];
            // Overlapping kicks take the larger value, not the sum, so the envelope stays at or
            // below 1 and a sidechain amount of up to 1 cannot turn the gain negative.
            e = std::max(e, v * std::min(1.0f, hit.velocity));
        }
    }
    return env;
}

void FilterTrack(std::vector<float>& x, const TrackMix& mix) {
    if (mix.highPassHz > 0.0f) {
        // The filter is created per call, so no state leaks from one track into the next. A cutoff
        // of 0 leaves the track as it is.
        Svf f;
        f.SetParams(mix.highPassHz, 0.1f);
        for (float& v : x) v = f.Process(v, FilterMode::HighPass);
    }
}

// Adds a mono signal into a bus (if any) and the effect sends.
void Send(const std::vector<float>& x, float pan, float reverb, float echo, StereoBuffer* bus,
          Buses& buses) {
    // Pan acts on the bus alone; the sends receive the mono signal at their own amounts, wherever
    // the track sits in the stereo picture.
    float gl, gr;
    PanGains(pan, gl, gr);
    for (size_t n = 0; n < x.size(); ++n) {
        if (bus) {
            bus->left[n] += x[n] * gl;
            bus->right[n] += x[n] * gr;
        }
        buses.reverb[n] += x[n] * reverb;
        buses.echo[n] += x[n] * echo;
    }
}

void RenderTracks(const Score& score, Buses& buses, engine::RandomSource& rng) {
    const size_t frames = buses.scratch.size();
    // Built when the first track with a sidechain needs it, then shared by the later ones, since
    // it depends only on the kicks and the length.
    std::vector<float> duck;
    for (const Track& track : score.tracks) {
        std::vector<float>& x = buses.scratch;
        std::fill(x.begin(), x.end(), 0.0f);
        // A cache belongs to one patch, so each track needs its own.
        NoteCache cache(track.patch, rng);
        for (const NoteEvent& note : track.notes) {
            int start = SecondsToFrames(score.BeatToSeconds(note.beat));
            if (start < 0 || start >= static_cast<int>(frames)) continue;
            // A note that rounds to no length is still held for one frame. Notes starting outside
            // the render were skipped above, which also keeps the start index valid.
            int end = SecondsToFrames(score.BeatToSeconds(note.beat + note.beats));
            cache.Play(note, start, std::max(1, end - start), x);
        }
        FilterTrack(x, track.mix);
        // The level is measured after the high-pass, so removed lows do not count, and before
        // ducking, so the gain does not make up for it. With levelDb at -20 and an RMS of 0.05,
        // the gain is 0.1 / 0.05 = 2.
        float rms = ActiveRms(x);
        if (rms <= 0.0f) continue;
        float gain = DbToGain(track.mix.levelDb) / rms;
        for (float& v : x) v *= gain;
        if (track.mix.sidechain > 0.0f) {
            if (duck.empty()) duck = KickEnvelope(score, frames);
            for (size_t n = 0; n < frames; ++n) x[n] *= 1.0f - track.mix.sidechain * duck[n];
        }
        if (track.mix.chorus > 0.0f) {
            float gl, gr;
            PanGains(track.mix.pan, gl, gr);
            ChorusInto(x.data(), frames, {track.mix.chorus, 2.5f, 0.6f}, gl, gr,
                       buses.music.left.data(), buses.music.right.data());
            // The chorus was given the bus channels directly, so Send gets no bus and feeds only
            // the reverb and echo. Passing the bus here would add the plain track on top.
            Send(x, 0.0f, track.mix.reverb, track.mix.echo, nullptr, buses);
        } else {
            Send(x, track.mix.pan, track.mix.reverb, track.mix.echo, &buses.music, buses);
        }
    }
}

void ApplySweeps(const Score& score, StereoBuffer& music) {
    if (score.sweeps.empty()) return;
    const size_t frames = music.Frames();
    Svf lowL, lowR, highL, highR;
    float low = 20000.0f, high = 10.0f;
    // Cutoffs are worked out once per 32 frames and held in between, which spares a power and four
    // filter updates per sample.
    for (size_t start = 0; start < frames; start += 32) {
        double seconds = static_cast<double>(start) / kSampleRate;
        // Each block starts from the resting cutoffs, so a sweep's effect ends with it. When two
        // sweeps of the same kind overlap, the later one in the list wins; a low-pass and a
        // high-pass sweep can run together.
        float lowTarget = 20000.0f, highTarget = 10.0f;
        for (const FilterSweep& s : score.sweeps) {
            double a = score.BeatToSeconds(s.startBeat), b = score.BeatToSeconds(s.endBeat);
            // The end beat is excluded, so of two sweeps that meet on a beat only the second
            // applies there.
            if (seconds < a || seconds >= b) continue;
            float t = static_cast<float>((seconds - a) / std::max(1e-6, b - a));
            // The cutoff moves by equal ratios, that is, evenly in pitch: from 200 to 3200 Hz the
            // halfway point is 200 * 16^0.5 = 800 Hz. Both ends must be above 0.
            float hz = s.fromHz * std::pow(s.toHz / s.fromHz, t);
            (s.highPass ? highTarget : lowTarget) = hz;
        }
        low = lowTarget;
        high = highTarget;
        lowL.SetParams(low, 0.15f);
        lowR.SetParams(low, 0.15f);
        highL.SetParams(high, 0.15f);
        highR.SetParams(high, 0.15f);
        size_t end = std::min(frames, start + 32);
        for (size_t n = start; n < end; ++n) {
            float l = music.left[n], r = music.right[n];
            // Outside a sweep the filters sit at the edges of hearing and stay warm, so a sweep
            // never starts from a cold filter with a click.
            l = highL.Process(lowL.Process(l, FilterMode::LowPass), FilterMode::HighPass);
            r = highR.Process(lowR.Process(r, FilterMode::LowPass), FilterMode::HighPass);
            music.left[n] = l;
            music.right[n] = r;
        }
    }
}

void RenderDrums(const Score& score, Buses& buses, engine::RandomSource& rng) {
    const size_t frames = buses.scratch.size();
    // A drum voice only scales with velocity, so each sound is synthesised a few times and
    // then placed like a sample; alternating takes keeps repeated hits from sounding frozen.
    constexpr int kTakes = 3;
    const int longest = static_cast<int>(8.0f * kSampleRateF);
    for (int s = 0; s < kDrumSoundCount; ++s) {
        const auto sound = static_cast<DrumSound>(s);
        bool used = std::any_of(score.drums.begin(), score.drums.end(),
                                [&](const DrumHit& h) { return h.sound == sound; });
        // An unused sound is not rendered and so draws nothing from the random source.
        if (!used) continue;
        std::vector<std::vector<float>> takes(kTakes);
        for (std::vector<float>& take : takes) {
            take.assign(static_cast<size_t>(longest), 0.0f);
            // RenderDrum gets eight seconds of room, and the take is then cut to the length it
            // returns.
            take.resize(
                static_cast<size_t>(RenderDrum(sound, score.kit, 1.0f, take.data(), longest, rng)));
        }
        std::vector<float>& x = buses.scratch;
        std::fill(x.begin(), x.end(), 0.0f);
        int count = 0;
        for (const DrumHit& hit : score.drums) {
            if (hit.sound != sound) continue;
            int start = SecondsToFrames(score.BeatToSeconds(hit.beat));
            if (start < 0 || start >= static_cast<int>(frames)) continue;
            // Hits use takes 0, 1, 2, 0 and so on. Only hits inside the render advance the count,
            // which stays 0 if a preview ends before the first one.
            const std::vector<float>& take = takes[static_cast<size_t>(count++ % kTakes)];
            size_t n = std::min(take.size(), frames - static_cast<size_t>(start));
            float* out = x.data() + start;
            for (size_t i = 0; i < n; ++i) out[i] += take[i] * hit.velocity;
        }
        if (count == 0) continue;
        // Drums are levelled by the peak of the summed line, unlike tracks, which go by RMS.
        // Velocity therefore sets only the balance between hits: a part played at 0.5 throughout
        // ends up as loud as the same part at 1.
        float peak = 0.0f;
        for (float v : x) peak = std::max(peak, std::fabs(v));
        if (peak <= 0.0f) continue;
        const DrumMix& mix = score.drumMix[static_cast<size_t>(s)];
        float gain = DbToGain(mix.levelDb) / peak;
        for (float& v : x) v *= gain;
        Send(x, mix.pan, mix.reverb, 0.0f, &buses.drums, buses);
    }
}

void RenderEffects(const Score& score, Buses& buses, engine::RandomSource& rng) {
    const size_t frames = buses.scratch.size();
    std::vector<float>& x = buses.scratch;
    std::fill(x.begin(), x.end(), 0.0f);
    bool any = false;
    for (const FxEvent& fx : score.fx) {
        int start = SecondsToFrames(score.BeatToSeconds(fx.beat));
        int end = SecondsToFrames(score.BeatToSeconds(fx.beat + fx.beats));
        if (start < 0 || start >= static_cast<int>(frames)) continue;
        // The length may run past the end of the render, so the frames left after start are passed
        // as well.
        RenderTransition(fx.kind, end - start, fx.level, x.data() + start,
                         static_cast<int>(frames) - start, rng);
        any = true;
    }
    if (any) {
        // All transitions are scaled together to a peak of -11 dB, about 0.28, so an event's level
        // counts only relative to the others. A silent line gets gain 0 in place of a division by
        // zero.
        float peak = 0.0f;
        for (float v : x) peak = std::max(peak, std::fabs(v));
        float gain = peak > 0.0f ? DbToGain(-11.0f) / peak : 0.0f;
        for (float& v : x) v *= gain;
        Send(x, 0.0f, 0.35f, 0.0f, &buses.drums, buses);
    }
    if (score.crackle) {
        // The scratch line may still hold the transitions, which would otherwise be added again
        // along with the crackle.
        std::fill(x.begin(), x.end(), 0.0f);
        RenderTransition(FxKind::Crackle, static_cast<int>(frames), 1.0f, x.data(),
                         static_cast<int>(frames), rng);
        float peak = 0.0f;
        for (float v : x) peak = std::max(peak, std::fabs(v));
        float gain = peak > 0.0f ? DbToGain(-30.0f) / peak : 0.0f;
        for (float& v : x) v *= gain;
        Send(x, 0.1f, 0.0f, 0.0f, &buses.drums, buses);
    }
}

}  // namespace

float LoudPartRms(const StereoBuffer& buffer) {
    const size_t window = static_cast<size_t>(0.4 * kSampleRate);
    std::vector<double> powers;
    for (size_t start = 0; start + window <= buffer.Frames(); start += window) {
        double sum = 0.0;
        for (size_t n = start; n < start + window; ++n) {
            // Averaging the power of both sides makes a sound in one channel read 3 dB lower than
            // the same sound in both.
            sum += 0.5 * (static_cast<double>(buffer.left[n]) * buffer.left[n] +
                          static_cast<double>(buffer.right[n]) * buffer.right[n]);
        }
        powers.push_back(sum / static_cast<double>(window));
    }
    // Audio shorter than one window is measured as a whole, and an empty buffer gives 0, which
    // callers must check before dividing.
    if (powers.empty()) {
        double sum = 0.0;
        for (size_t n = 0; n < buffer.Frames(); ++n)
            sum += 0.5 * (buffer.left[n] * buffer.left[n] + buffer.right[n] * buffer.right[n]);
        return buffer.Frames() ? static_cast<float>(std::sqrt(sum / buffer.Frames())) : 0.0f;
    }
    std::sort(powers.begin(), powers.end(), std::greater<>());
    // Ten windows give the loudest four. Two windows would give 4 / 5 = 0, so at least one is
    // kept.
    size_t count = std::max<size_t>(1, powers.size() * 2 / 5);
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += powers[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

StereoBuffer RenderScore(const Score& score, uint64_t seed, double maxSeconds) {
    double seconds = score.TotalSeconds();
    // The limit can only shorten a song. Sounds are levelled within the frames rendered, so a
    // preview need not match the start of the full song in level.
    if (maxSeconds > 0.0) seconds = std::min(seconds, maxSeconds);
    const size_t frames = static_cast<size_t>(std::max(0, SecondsToFrames(seconds)));
    engine::RandomSource rng(seed);
    Buses buses(frames);

    RenderTracks(score, buses, rng);
    ApplySweeps(score, buses.music);
    RenderDrums(score, buses, rng);
    RenderEffects(score, buses, rng);

    StereoBuffer master;
    master.Resize(frames);
    for (size_t n = 0; n < frames; ++n) {
        master.left[n] = buses.music.left[n] + buses.drums.left[n];
        master.right[n] = buses.music.right[n] + buses.drums.right[n];
    }
    std::vector<float> echoL(frames, 0.0f), echoR(frames, 0.0f);
    PingPongEcho(score.mix.echo).Process(buses.echo.data(), echoL.data(), echoR.data(), frames);
    for (size_t n = 0; n < frames; ++n) {
        master.left[n] += echoL[n];
        master.right[n] += echoR[n];
        buses.reverb[n] += 0.2f * (echoL[n] + echoR[n]);
    }
    std::vector<float> wetL(frames, 0.0f), wetR(frames, 0.0f);
    Reverb(score.mix.reverb).Process(buses.reverb.data(), wetL.data(), wetR.data(), frames);
    const float wetGain = DbToGain(score.mix.reverbReturnDb);
    OnePole dcL, dcR, topL1, topR1, topL2, topR2, airL, airR;
    dcL.SetCutoff(22.0f);
    dcR.SetCutoff(22.0f);
    airL.SetCutoff(6000.0f);
    airR.SetCutoff(6000.0f);
    // The high-passed part is added to the full signal, so the factor is the gain minus 1: 6 dB
    // gives about 1, doubling the top, and 0 dB adds nothing.
    const float air = DbToGain(score.mix.airDb) - 1.0f;
    const bool warm = score.mix.masterLowPassHz > 0.0f;
    if (warm) {
        for (OnePole* p : {&topL1, &topR1, &topL2, &topR2}) p->SetCutoff(score.mix.masterLowPassHz);
    }
    for (size_t n = 0; n < frames; ++n) {
        // The reverb return joins before this filter, so any constant offset it brings is removed
        // too.
        float l = dcL.HighPass(master.left[n] + wetL[n] * wetGain);
        float r = dcR.HighPass(master.right[n] + wetR[n] * wetGain);
        if (warm) {
            // Two one-pole stages in series fall off at 12 dB per octave, and each stage of each
            // channel needs its own state.
            l = topL2.LowPass(topL1.LowPass(l));
            r = topR2.LowPass(topR1.LowPass(r));
        }
        l += air * airL.HighPass(l);
        r += air * airR.HighPass(r);
        master.left[n] = l;
        master.right[n] = r;
    }

    // Compress at a known level, then set the final loudness and catch every peak.
    float rms = LoudPartRms(master);
    if (rms > 0.0f) ScaleBuffer(master, DbToGain(score.mix.loudnessDb) / rms);
    // The first setting follows the target loudness, so a song aimed at -14 dB and one aimed at
    // -18 dB meet the compressor alike.
    Compress(master, {score.mix.loudnessDb + 4.0f, 2.0f, 12.0f, 180.0f, 6.0f});
    // Compression has changed the level, so the RMS must be measured afresh.
    rms = LoudPartRms(master);
    if (rms > 0.0f) ScaleBuffer(master, DbToGain(score.mix.loudnessDb) / rms);
    if (score.mix.drive > 0.0f) {
        const float g = 1.0f + score.mix.drive;
        for (size_t n = 0; n < frames; ++n) {
            // Dividing by g takes back the boost given before the clipper, so drive sets how hard
            // the clipper is hit and not simply the volume.
            master.left[n] = SoftClip(master.left[n] * g) / g;
            master.right[n] = SoftClip(master.right[n] * g) / g;
        }
    }
    // Limiting has to follow every stage that can raise a peak. The fades may come after it
    // because their gains never exceed 1.
    Limit(master, kCeiling);
    FadeEdges(master, 32, static_cast<int>(0.03f * kSampleRateF));
    return master;
}

}  // namespace songsynth
