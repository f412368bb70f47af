// Beats and onsets through aubio: its tempo tracker (an onset function, autocorrelation for the
// period, a phase search) and its onset detector (high-frequency content, peak-picked).

#include <aubio/aubio.h>

#include <algorithm>

#include "engine/audio/music_listening.hpp"

namespace engine {

namespace {

// Windows moved by 256 samples (6 ms at 44.1 kHz): with aubio's default hop of 512 its beats and
// onsets come up to a hop early on sharp attacks; at 256 both land within a few milliseconds of
// a drum loop's hits. The tracker looks at 1024 samples, the onset detector at 512.
constexpr uint_t kHop = 256;
constexpr uint_t kTempoWindow = 1024;
constexpr uint_t kOnsetWindow = 512;
// High-frequency content: sharp on drums and plucked notes, and the detector whose reported
// times were least biased on our test signals.
constexpr const char* kOnsetMethod = "hfc";
// Onsets closer than this are one event (a flam, a strummed chord).
constexpr smpl_t kMinOnsetGapMs = 50;

// aubio prints warnings to the console; the game reports what matters itself.
void QuietLog(int, const char_t*, void*) {}

struct Vectors {
    fvec_t* in = new_fvec(kHop);
    fvec_t* out = new_fvec(2);
    ~Vectors() {
        del_fvec(in);
        del_fvec(out);
    }
    Vectors() = default;
    Vectors(const Vectors&) = delete;
    Vectors& operator=(const Vectors&) = delete;
};

// Feeds the samples hop by hop; the last hop is padded with silence.
template <class PerHop>
void EachHop(const float* mono, size_t frames, Vectors& v, PerHop perHop) {
    for (size_t at = 0; at < frames; at += kHop) {
        const size_t n = std::min<size_t>(kHop, frames - at);
        std::copy_n(mono + at, n, v.in->data);
        std::fill(v.in->data + n, v.in->data + kHop, 0.f);
        perHop();
    }
}

}  // namespace

HeardMusic ListenToMusic(const float* mono, size_t frames, int rate) {
    aubio_log_set_function(QuietLog, nullptr);
    HeardMusic heard;
    heard.hopSeconds = static_cast<double>(kHop) / rate;
    const auto r = static_cast<uint_t>(rate);
    aubio_tempo_t* tempo = new_aubio_tempo("default", kTempoWindow, kHop, r);
    aubio_onset_t* onset = new_aubio_onset(kOnsetMethod, kOnsetWindow, kHop, r);
    if (!tempo || !onset) {
        if (tempo) del_aubio_tempo(tempo);
        if (onset) del_aubio_onset(onset);
        return heard;
    }
    aubio_onset_set_minioi_ms(onset, kMinOnsetGapMs);
    Vectors v;
    heard.onsetStrength.reserve(frames / kHop + 1);
    EachHop(mono, frames, v, [&] {
        aubio_tempo_do(tempo, v.in, v.out);
        if (v.out->data[0] != 0) heard.beats.push_back(aubio_tempo_get_last_s(tempo));
        aubio_onset_do(onset, v.in, v.out);
        if (v.out->data[0] != 0) heard.onsets.push_back(aubio_onset_get_last_s(onset));
        heard.onsetStrength.push_back(aubio_onset_get_descriptor(onset));
    });
    heard.bpm = aubio_tempo_get_bpm(tempo);
    heard.confidence = aubio_tempo_get_confidence(tempo);
    del_aubio_tempo(tempo);
    del_aubio_onset(onset);
    return heard;
}

std::vector<double> FindOnsets(const float* mono, size_t frames, int rate) {
    aubio_log_set_function(QuietLog, nullptr);
    std::vector<double> onsets;
    aubio_onset_t* onset =
        new_aubio_onset(kOnsetMethod, kOnsetWindow, kHop, static_cast<uint_t>(rate));
    if (!onset) return onsets;
    aubio_onset_set_minioi_ms(onset, kMinOnsetGapMs);
    Vectors v;
    EachHop(mono, frames, v, [&] {
        aubio_onset_do(onset, v.in, v.out);
        if (v.out->data[0] != 0) onsets.push_back(aubio_onset_get_last_s(onset));
    });
    del_aubio_onset(onset);
    return onsets;
}

}  // namespace engine
