/*
 * Builds test recordings in memory as mono float samples and writes them out as WAV or FLAC. The
 * drum loop is mixed by adding decaying hits and bass notes into one buffer, and can hand back its
 * beat times for tests to measure against; the other generators make sound without a beat. Random
 * parts run from fixed or given seeds, so equal arguments give equal samples. A buffer doesn't
 * carry its rate: a loop made at another rate than kRate must be written with that same rate.
 */
#include "test_signals.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "engine/audio/wav_writer.hpp"
#include "engine/core/random.hpp"

namespace mysongstest {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The pitch term starts at 140 Hz and sinks towards 50 while the level decays. Samples are added,
// not set, so hits may overlap, and a hit near the end is cut at the buffer's edge.
void AddKick(std::vector<float>& out, size_t at, float level, int rate) {
    for (size_t i = 0; i < 6000 && at + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = 50.0 + 90.0 * std::exp(-t * 40.0);
        out[at + i] +=
            level * static_cast<float>(std::sin(kTwoPi * pitch * t) * std::exp(-t * 9.0));
    }
}

// A larger decay makes a shorter hit: after 0.05 seconds, 60 leaves about 5% of the level and 18
// about 41%. The random source is shared by reference, so successive hits continue one sequence.
void AddNoiseHit(std::vector<float>& out, size_t at, float level, double decay, int rate,
                 engine::RandomSource& random) {
    for (size_t i = 0; i < 8000 && at + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Maps the 32-bit range onto -1 to 1: 0 gives -1 and 2147483648 gives 0.
        const float white = static_cast<float>(random.NextU32()) * (2.f / 4294967296.f) - 1.f;
        out[at + i] += level * white * static_cast<float>(std::exp(-t * decay));
    }
}

}  // namespace

std::vector<float> MakeDrumLoop(const DrumLoop& loop, std::vector<double>* beats) {
    const int rate = loop.rate;
    std::vector<float> out(static_cast<size_t>(loop.seconds * rate), 0.f);
    engine::RandomSource random(7);
    if (beats) beats->clear();
    double t = loop.firstBeat;
    for (int beat = 0; t < loop.seconds - 0.2; ++beat) {
        // The tempo moves in a straight line over the loop's time: from 112 to 128 it is 120
        // halfway through, a beat of 0.5 seconds.
        const double bpm =
            loop.startBpm + (loop.endBpm - loop.startBpm) * std::min(1.0, t / loop.seconds);
        const double length = 60.0 / bpm;
        // Recorded before the break is tested, so silent beats are listed too and a test can look
        // up times inside the break.
        if (beats) beats->push_back(t);
        if (beat >= loop.breakFromBeat && beat < loop.breakToBeat) {
            // Time must move on through a break, or the beats after it would come too early. The
            // end is exclusive: 48 to 64 silences beats 48 to 63.
            t += length;
            continue;
        }
        const bool loud = beat >= loop.loudFromBeat && beat < loop.loudToBeat;
        const float level = loud ? 1.f : 0.45f;
        const size_t at = static_cast<size_t>(t * rate);
        if (beat % 2 == 0)
            AddKick(out, at, 0.8f * level, rate);
        else
            AddNoiseHit(out, at, 0.45f * level, 18.0, rate, random);
        AddNoiseHit(out, at, 0.08f * level, 60.0, rate, random);
        // The half beat of the last beat can fall past the end; the hit's bounds check then writes
        // nothing.
        AddNoiseHit(out, static_cast<size_t>((t + length / 2) * rate), 0.06f * level, 60.0, rate,
                    random);
        if (beat % 4 == 0) {
            // A bass note under the bar marks its first beat.
            const double hz = 55.0 * (1 + (beat / 4) % 3 * 0.25);
            for (size_t i = 0; i < static_cast<size_t>(length * 3 * rate) && at + i < out.size();
                 ++i) {
                const double s = static_cast<double>(i) / rate;
                out[at + i] += 0.25f * level *
                               static_cast<float>(std::sin(kTwoPi * hz * s) * std::exp(-s * 1.5));
            }
        }
        t += length;
    }
    // Overlapping parts can pass full scale: a loud first beat has peaks of 0.8, 0.08 and 0.25, up
    // to 1.13 together.
    for (float& v : out) v = std::clamp(v, -1.f, 1.f);
    return out;
}

// The length is counted at kRate. For a file at another rate, scale the seconds: 660 * 8000 /
// kRate gives the samples of 660 seconds at 8 kHz.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.f);
}

std::vector<float> Noise(double seconds, float level, uint32_t seed) {
    engine::RandomSource random(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (float& v : out)
        v = level * (static_cast<float>(random.NextU32()) * (2.f / 4294967296.f) - 1.f);
    return out;
}

std::vector<float> Pad(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.f);
    const double chords[][3] = {
        {220.0, 277.2, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6}, {164.8, 207.7, 246.9}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int chord = static_cast<int>(t / 4.0) % 4;
        // Each chord swells in over two seconds and fades over the next two.
        const double within = std::fmod(t, 4.0) / 4.0;
        // Zero at both ends of a chord, so the change to the next one happens in silence and makes
        // no click that might pass for a beat.
        const double swell = std::sin(std::numbers::pi * within);
        double v = 0.0;
        for (double hz : chords[chord]) v += std::sin(kTwoPi * hz * t);
        out[i] = static_cast<float>(0.15 * swell * swell * v);
    }
    return out;
}

void WriteFlacFile(const std::string& path, const std::vector<float>& mono,
                   const std::string& title) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    // The title is set before any samples because FLAC keeps its tags ahead of the audio.
    sf_set_string(file, SF_STR_TITLE, title.c_str());
    sf_writef_float(file, mono.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(file);
}

void WriteWavFile(const std::string& path, const std::vector<float>& mono, int rate, bool stereo) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int channels = stereo ? 2 : 1;
    std::vector<int16_t> pcm;
    pcm.reserve(mono.size() * static_cast<size_t>(channels));
    for (float v : mono)
        for (int c = 0; c < channels; ++c)
            pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)));
    engine::WavWriter w;
    if (!w.Open(path, channels, rate)) throw std::runtime_error("cannot write " + path);
    // The count is in frames, not values: in stereo, pcm holds two equal values for each one.
    w.Write(pcm.data(), mono.size());
    w.Finish();
}

}  // namespace mysongstest
