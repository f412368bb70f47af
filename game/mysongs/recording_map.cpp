#include "game/mysongs/recording_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kBarsPerGroup = 4;

// Below this peak, or with its loud parts this quiet, a recording is silence (a blank rip, a
// muted export), whatever noise floor it has.
constexpr float kSilentPeak = 0.001f;
constexpr double kSilentLoudDb = -50.0;
// The loudness envelope's step where the onset detector gives none.
constexpr double kEnvelopeHopSeconds = 0.01;
// Sound this far under the song's loud parts is a fade or a silent tail, not music to ride.
constexpr double kHeardBelowLoudDb = 40.0;

// Beat intervals, as shares of the local beat: shorter than this holds a stray beat, longer
// than that lost one or more beats in between.
constexpr double kStrayShare = 0.6;
constexpr double kLostShare = 1.5;
// An interval within this share of the tempo's beat counts as steady; music is ridden when at
// least this share of its intervals is steady and this share of its beats falls on an onset.
constexpr double kSteadyWithin = 0.12;
constexpr double kLeastSteadyShare = 0.6;
constexpr double kLeastOnsetShare = 0.35;
// Seconds: an onset this near a beat is heard on it.
constexpr double kOnBeat = 0.05;
// A beat keeps to the onsets of the beats this many either side of it, when at least this many
// of them have one.
constexpr size_t kKeepToOnsetsReach = 4;
constexpr size_t kLeastOnsetsToMove = 3;
// A beat is heard when at least this share of the beats this many either side of it (and itself)
// fall on onsets.
constexpr size_t kHeardReach = 4;
constexpr double kLeastHeardShare = 0.5;
// The tracker has locked on once this many intervals in a row are steady.
constexpr size_t kLockedOnRun = 8;
// The tempo the beat is carried on at, before the first and after the last tracked beat: that
// of this many beats.
constexpr size_t kCarryTempoBeats = 4;
// The beats' own local tempo: the median of this many of the latest intervals, so a drifting
// song is followed.
constexpr size_t kLocalIntervals = 8;
// How far around a row the music's strength is read, in seconds.
constexpr double kRowWindow = 0.035;
// A recording needs this many bars before its last downbeat to hold a level.
constexpr int kLeastBars = 8;
// The splash needs the music still playing for this long after the last downbeat.
constexpr double kSplashBeforeEndSeconds = 1.0;
// Swing: the strongest off-beat onsets falling this far into their beat, on this share of the
// beats, move the half beats off the even split.
constexpr double kSwungFrom = 0.6, kSwungTo = 0.76, kLeastSwungShare = 0.25;
// A step in loudness this large between groups of bars starts a new section.
constexpr double kSectionStepDb = 2.0;
// Sections this much louder than the song's median loudness, and among the loudest stretches
// (above this share of them), are choruses; the first and last this much quieter are its intro
// and outro.
constexpr double kChorusAboveDb = 0.5;
constexpr double kChorusShare = 0.65;
constexpr double kQuietEndBelowDb = 1.5;

double Db(double power) {
    return 10.0 * std::log10(power + 1e-12);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    const size_t at =
        std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

// The recording's power over time, a value a hop, and the same for its low end (the kick's
// band), where a bar's first beat most often lands.
struct Envelope {
    double hopSeconds = 0.0;
    std::vector<double> power, lowPower;
    size_t HopAt(double seconds) const {
        const double h = std::max(0.0, seconds / hopSeconds);
        return std::min(power.empty() ? 0 : power.size() - 1, static_cast<size_t>(h));
    }
};

Envelope EnvelopeOf(const float* mono, size_t frames, int rate, double hopSeconds) {
    Envelope e;
    e.hopSeconds = hopSeconds;
    const size_t hop = std::max<size_t>(1, static_cast<size_t>(std::lround(hopSeconds * rate)));
    // Two one-pole low passes at about 150 Hz: the kick and the bass, not the cymbals.
    const float a = 1.f - std::exp(-2.f * 3.14159265f * 150.f / static_cast<float>(rate));
    float low1 = 0.f, low2 = 0.f;
    for (size_t at = 0; at < frames; at += hop) {
        const size_t end = std::min(frames, at + hop);
        double sum = 0.0, lowSum = 0.0;
        for (size_t i = at; i < end; ++i) {
            const float x = mono[i];
            low1 += a * (x - low1);
            low2 += a * (low1 - low2);
            sum += static_cast<double>(x) * x;
            lowSum += static_cast<double>(low2) * low2;
        }
        const double n = static_cast<double>(end - at);
        e.power.push_back(sum / n);
        e.lowPower.push_back(lowSum / n);
    }
    return e;
}

// The largest value of `curve` (a value a hop) within `window` seconds of `seconds`.
double PeakNear(const std::vector<float>& curve, double hopSeconds, double seconds, double window) {
    if (curve.empty()) return 0.0;
    const long from = std::max(0L, std::lround((seconds - window) / hopSeconds));
    const long to =
        std::min(static_cast<long>(curve.size()) - 1, std::lround((seconds + window) / hopSeconds));
    double best = 0.0;
    for (long h = from; h <= to; ++h) best = std::max(best, static_cast<double>(curve[h]));
    return best;
}

// The onset nearest `seconds`, or a negative number when none lies within `window`.
double NearestOnset(const std::vector<double>& onsets, double seconds, double window) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), seconds - window);
    double best = -1.0, gap = window;
    for (; it != onsets.end() && *it <= seconds + window; ++it)
        if (std::abs(*it - seconds) <= gap) {
            gap = std::abs(*it - seconds);
            best = *it;
        }
    return best;
}

std::vector<double> Intervals(const std::vector<double>& beats) {
    std::vector<double> out;
    for (size_t i = 1; i < beats.size(); ++i) out.push_back(beats[i] - beats[i - 1]);
    return out;
}

// Brings the beats into the tempo a player rides: a tracker that followed the eighth notes
// keeps every other beat (the stronger half), one that followed the half notes gains the beats
// in between.
std::vector<double> RiddenTempo(std::vector<double> beats, const std::vector<float>& strength,
                                double hopSeconds) {
    for (int pass = 0; pass < 2 && beats.size() >= 4; ++pass) {
        const double bpm = 60.0 / Median(Intervals(beats));
        if (bpm > kFastestRiddenBpm) {
            double even = 0.0, odd = 0.0;
            for (size_t i = 0; i < beats.size(); ++i)
                (i % 2 ? odd : even) += PeakNear(strength, hopSeconds, beats[i], kRowWindow);
            std::vector<double> kept;
            for (size_t i = odd > even ? 1 : 0; i < beats.size(); i += 2) kept.push_back(beats[i]);
            beats = std::move(kept);
        } else if (bpm < kSlowestRiddenBpm) {
            std::vector<double> doubled;
            for (size_t i = 0; i < beats.size(); ++i) {
                doubled.push_back(beats[i]);
                if (i + 1 < beats.size()) doubled.push_back(0.5 * (beats[i] + beats[i + 1]));
            }
            beats = std::move(doubled);
        }
    }
    return beats;
}

// Drops stray beats and fills lost ones, each against the local tempo.
std::vector<double> SteadyBeats(const std::vector<double>& raw) {
    std::vector<double> beats;
    std::vector<double> recent;
    double period = Median(Intervals(raw));
    for (double b : raw) {
        if (beats.empty()) {
            beats.push_back(b);
            continue;
        }
        const double gap = b - beats.back();
        if (gap < kStrayShare * period) continue;
        if (gap > kLostShare * period) {
            // The lost beats share the gap evenly.
            const int steps = static_cast<int>(std::lround(gap / period));
            const double start = beats.back();
            for (int s = 1; s < steps; ++s) beats.push_back(start + gap * s / steps);
        }
        recent.push_back(b - beats.back());
        beats.push_back(b);
        if (recent.size() > kLocalIntervals) recent.erase(recent.begin());
        period = Median(recent);
    }
    return beats;
}

// A tracker takes a few seconds to lock on, and its first beats may come at twice the tempo or
// between the music's: the beats start where a run of steady intervals first starts.
std::vector<double> FromLockedOn(std::vector<double> raw) {
    const double period = Median(Intervals(raw));
    size_t run = 0;
    for (size_t k = 1; k < raw.size(); ++k) {
        run = std::abs(raw[k] - raw[k - 1] - period) <= kSteadyWithin * period ? run + 1 : 0;
        if (run == kLockedOnRun) {
            raw.erase(raw.begin(), raw.begin() + static_cast<long>(k - run));
            return raw;
        }
    }
    return raw;
}

// A tracker locked on between the beats (on the off-beat hats) is put back on them: the music
// marks its beats more strongly than the points halfway between.
std::vector<double> OnTheStrongerHalf(std::vector<double> beats, const std::vector<float>& strength,
                                      double hopSeconds) {
    if (beats.size() < 2) return beats;
    double on = 0.0, between = 0.0;
    for (size_t k = 0; k + 1 < beats.size(); ++k) {
        on += PeakNear(strength, hopSeconds, beats[k], kRowWindow);
        between += PeakNear(strength, hopSeconds, 0.5 * (beats[k] + beats[k + 1]), kRowWindow);
    }
    if (between <= on) return beats;
    for (size_t k = 0; k + 1 < beats.size(); ++k) beats[k] = 0.5 * (beats[k] + beats[k + 1]);
    beats.pop_back();
    return beats;
}

// Carries the beat on, at the tempo of its first and last few beats, over the heard music before
// the tracker locked on and after it let go.
std::vector<double> CarriedOn(std::vector<double> beats, double from, double to) {
    if (beats.size() <= kCarryTempoBeats) return beats;
    const double first = (beats[kCarryTempoBeats] - beats[0]) / kCarryTempoBeats;
    std::vector<double> before;
    for (double t = beats.front() - first; t >= from; t -= first) before.push_back(t);
    beats.insert(beats.begin(), before.rbegin(), before.rend());
    const double last =
        (beats.back() - beats[beats.size() - 1 - kCarryTempoBeats]) / kCarryTempoBeats;
    for (double t = beats.back() + last; t <= to; t += last) beats.push_back(t);
    return beats;
}

// The tracker's beats run a little late while the tempo rises and early as it falls; the onsets
// heard around them say by how much. Each beat moves by the median of its neighbours' distances
// to their onsets, so it follows the music without jumping from hit to hit.
std::vector<double> KeepToOnsets(std::vector<double> beats, const std::vector<double>& onsets) {
    const size_t n = beats.size();
    std::vector<double> off(n, 0.0);
    std::vector<bool> known(n, false);
    for (size_t k = 0; k < n; ++k) {
        const double onset = NearestOnset(onsets, beats[k], kOnBeat);
        if (onset < 0) continue;
        off[k] = onset - beats[k];
        known[k] = true;
    }
    std::vector<double> moved = beats;
    for (size_t k = 0; k < n; ++k) {
        std::vector<double> near;
        for (size_t j = k >= kKeepToOnsetsReach ? k - kKeepToOnsetsReach : 0;
             j < std::min(n, k + kKeepToOnsetsReach + 1); ++j)
            if (known[j]) near.push_back(off[j]);
        if (near.size() >= kLeastOnsetsToMove) moved[k] += Median(near);
    }
    // A beat never comes before the one before it.
    for (size_t k = 1; k < n; ++k) moved[k] = std::max(moved[k], moved[k - 1] + 1e-3);
    return moved;
}

// Which of the four beats of a bar is its first: the one where the low end hits hardest.
size_t DownbeatPhase(const std::vector<double>& beats, const Envelope& env) {
    std::array<double, kBeatsPerBar> score{};
    std::array<int, kBeatsPerBar> count{};
    for (size_t i = 0; i < beats.size(); ++i) {
        const size_t h = env.HopAt(beats[i]);
        const double before = env.lowPower[h >= 2 ? h - 2 : 0];
        const double peak =
            std::max(env.lowPower[h], env.lowPower[std::min(h + 1, env.lowPower.size() - 1)]);
        score[i % kBeatsPerBar] += std::max(0.0, Db(peak) - Db(before)) + Db(peak) * 0.05;
        ++count[i % kBeatsPerBar];
    }
    size_t best = 0;
    for (size_t p = 1; p < kBeatsPerBar; ++p)
        if (count[p] && score[p] / count[p] > score[best] / std::max(1, count[best])) best = p;
    return best;
}

std::vector<SongSection> SectionsOf(const std::vector<double>& barDb) {
    const int bars = static_cast<int>(barDb.size());
    std::vector<double> groupDb;
    for (int g = 0; g * kBarsPerGroup < bars; ++g) {
        double sum = 0.0;
        int n = 0;
        for (int b = g * kBarsPerGroup; b < std::min(bars, (g + 1) * kBarsPerGroup); ++b, ++n)
            sum += barDb[static_cast<size_t>(b)];
        groupDb.push_back(sum / std::max(1, n));
    }
    std::vector<SongSection> sections{{SongSectionKind::Verse, 0, 0}};
    std::vector<double> loud{groupDb.empty() ? 0.0 : groupDb[0]};
    std::vector<int> groups{1};
    for (size_t g = 1; g < groupDb.size(); ++g) {
        if (std::abs(groupDb[g] - groupDb[g - 1]) >= kSectionStepDb) {
            sections.push_back({SongSectionKind::Verse, static_cast<int>(g) * kBarsPerGroup, 0});
            loud.push_back(0.0);
            groups.push_back(0);
        }
        loud.back() += groupDb[g];
        ++groups.back();
    }
    for (size_t s = 0; s < sections.size(); ++s) {
        const int end = s + 1 < sections.size() ? sections[s + 1].startBar : bars;
        sections[s].bars = end - sections[s].startBar;
        loud[s] /= std::max(1, groups[s]);
    }
    const double median = Median(groupDb);
    // The loudest stretches of the song are its choruses, however even its loudness is.
    const double chorusDb = std::max(median + kChorusAboveDb, Percentile(groupDb, kChorusShare));
    int lastChorus = -1;
    for (size_t s = 0; s < sections.size(); ++s) {
        SongSection& section = sections[s];
        if (loud[s] >= chorusDb) {
            section.kind = SongSectionKind::Chorus;
            lastChorus = static_cast<int>(s);
        }
        // A short stretch rising into a chorus builds up to it.
        if (s + 1 < sections.size() && section.bars <= kBarsPerGroup && s > 0 &&
            loud[s + 1] >= chorusDb && loud[s] > loud[s - 1])
            section.kind = SongSectionKind::Build;
    }
    if (sections.size() > 1) {
        if (loud.front() < median - kQuietEndBelowDb)
            sections.front().kind = SongSectionKind::Intro;
        if (loud.back() < median - kQuietEndBelowDb) sections.back().kind = SongSectionKind::Outro;
    }
    if (lastChorus > 0 && sections[static_cast<size_t>(lastChorus)].kind == SongSectionKind::Chorus)
        sections[static_cast<size_t>(lastChorus)].kind = SongSectionKind::FinalChorus;
    return sections;
}

}  // namespace

bool IsSilence(const float* mono, size_t frames, int rate) {
    float peak = 0.f;
    for (size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(mono[i]));
    if (peak < kSilentPeak) return true;
    const Envelope env = EnvelopeOf(mono, frames, rate, kEnvelopeHopSeconds);
    std::vector<double> hopDb;
    for (double p : env.power) hopDb.push_back(Db(p));
    return Percentile(hopDb, 0.9) < kSilentLoudDb;
}

bool MapRecording(const float* mono, size_t frames, int rate, const engine::HeardMusic& heard,
                  RecordingMap& out, std::string& problem) {
    out = {};
    if (IsSilence(mono, frames, rate)) {
        problem = "is silent";
        return false;
    }
    const double hopSeconds = heard.hopSeconds > 0 ? heard.hopSeconds : kEnvelopeHopSeconds;
    const Envelope env = EnvelopeOf(mono, frames, rate, hopSeconds);
    std::vector<double> hopDb;
    hopDb.reserve(env.power.size());
    for (double p : env.power) hopDb.push_back(Db(p));
    const double loudDb = Percentile(hopDb, 0.9);
    size_t first = 0, last = hopDb.size() - 1;
    while (first < last && hopDb[first] < loudDb - kHeardBelowLoudDb) ++first;
    while (last > first && hopDb[last] < loudDb - kHeardBelowLoudDb) --last;
    out.audibleFrom = static_cast<double>(first) * hopSeconds;
    out.audibleTo = static_cast<double>(last + 1) * hopSeconds;

    std::vector<double> raw;
    for (double b : heard.beats)
        if (b >= out.audibleFrom && b <= out.audibleTo) raw.push_back(b);
    const std::string noBeat = "has no steady beat to ride (a piece without drums or pulse?)";
    if (raw.size() < 2 * static_cast<size_t>(kLeastBars)) {
        problem = noBeat;
        return false;
    }
    raw = FromLockedOn(std::move(raw));
    const std::vector<double> rawIntervals = Intervals(raw);
    const double period = Median(rawIntervals);
    if (!(period > 0)) {
        problem = noBeat;
        return false;
    }
    const auto steady = std::count_if(rawIntervals.begin(), rawIntervals.end(), [&](double d) {
        return std::abs(d - period) <= kSteadyWithin * period;
    });
    std::vector<double> beats = SteadyBeats(raw);
    beats = OnTheStrongerHalf(std::move(beats), heard.onsetStrength, hopSeconds);
    beats = RiddenTempo(std::move(beats), heard.onsetStrength, hopSeconds);
    beats = KeepToOnsets(CarriedOn(std::move(beats), out.audibleFrom, out.audibleTo), heard.onsets);
    const auto onOnset = std::count_if(beats.begin(), beats.end(), [&](double b) {
        return NearestOnset(heard.onsets, b, kOnBeat) >= 0;
    });
    const double steadyShare =
        static_cast<double>(steady) / static_cast<double>(std::max<size_t>(1, rawIntervals.size()));
    const double onsetShare =
        static_cast<double>(onOnset) / static_cast<double>(std::max<size_t>(1, beats.size()));
    if (steadyShare < kLeastSteadyShare || onsetShare < kLeastOnsetShare) {
        problem = noBeat;
        return false;
    }

    // The rows start on the first downbeat; the beats before it lead in.
    const size_t phase = DownbeatPhase(beats, env);
    beats.erase(beats.begin(), beats.begin() + static_cast<long>(phase));
    int bars = static_cast<int>(beats.size()) / kBeatsPerBar;
    while (bars > 0 && beats[static_cast<size_t>((bars - 1) * kBeatsPerBar)] >
                           out.audibleTo - kSplashBeforeEndSeconds)
        --bars;
    if (bars < kLeastBars) {
        problem = noBeat;
        return false;
    }
    const double beat = Median(Intervals(beats));
    out.bpm = 60.0 / beat;

    SongMap& map = out.map;
    map.beatsPerBar = kBeatsPerBar;
    map.bars = bars;
    for (int b = 0; b < bars; ++b)
        map.downbeats.push_back(beats[static_cast<size_t>(b * kBeatsPerBar)]);

    // Strength at the beats sets the scale: a typical beat of this song counts about 1.
    const std::vector<float>& strength = heard.onsetStrength;
    std::vector<double> atBeats;
    for (double b : beats) atBeats.push_back(PeakNear(strength, hopSeconds, b, kRowWindow));
    const double beatLevel = std::max(1e-6, Percentile(atBeats, 0.8));

    // Swing: where the strongest onset between two beats falls.
    std::vector<double> offBeatAt;
    for (size_t i = 0; i + 1 < beats.size(); ++i) {
        const double span = beats[i + 1] - beats[i];
        double best = 0.0, bestAt = 0.0;
        for (double f = 0.3; f <= 0.8; f += hopSeconds / span) {
            const double v = PeakNear(strength, hopSeconds, beats[i] + f * span, 0.0);
            if (v > best) {
                best = v;
                bestAt = f;
            }
        }
        if (best >= 0.5 * beatLevel) offBeatAt.push_back(bestAt);
    }
    const double swingAt = Median(offBeatAt);
    const bool swung = static_cast<double>(offBeatAt.size()) >=
                           kLeastSwungShare * static_cast<double>(beats.size()) &&
                       swingAt >= kSwungFrom && swingAt <= kSwungTo;

    std::vector<double> barDb;
    for (int b = 0; b < bars; ++b) {
        const size_t from = env.HopAt(beats[static_cast<size_t>(b * kBeatsPerBar)]);
        const size_t to = std::max(from + 1, env.HopAt(beats[static_cast<size_t>(std::min<size_t>(
                                                 beats.size() - 1, (b + 1) * kBeatsPerBar))]));
        double sum = 0.0;
        for (size_t h = from; h < to && h < env.power.size(); ++h) sum += env.power[h];
        barDb.push_back(Db(sum / static_cast<double>(to - from)));
    }
    map.sections = SectionsOf(barDb);

    // Where the onsets stop keeping the beat, it is carried on unheard.
    std::vector<bool> onOnsets(beats.size());
    for (size_t k = 0; k < beats.size(); ++k)
        onOnsets[k] = NearestOnset(heard.onsets, beats[k], kOnBeat) >= 0;
    auto heardAround = [&](size_t k) {
        int on = 0, all = 0;
        for (size_t j = k >= kHeardReach ? k - kHeardReach : 0;
             j < std::min(beats.size(), k + kHeardReach + 1); ++j, ++all)
            on += onOnsets[j];
        return static_cast<double>(on) >= kLeastHeardShare * all;
    };

    map.rows.reserve(2 * beats.size());
    for (size_t k = 0; k < beats.size(); ++k) {
        const double next = k + 1 < beats.size() ? beats[k + 1] : beats[k] + beat;
        for (int half = 0; half < 2; ++half) {
            SongRow row;
            row.beat = static_cast<double>(k) + 0.5 * half;
            row.seconds = half ? 0.5 * (beats[k] + next) : beats[k];
            row.bar = static_cast<int>(k) / kBeatsPerBar;
            row.stress = static_cast<float>(
                std::min(2.0, PeakNear(strength, hopSeconds, row.seconds, kRowWindow) / beatLevel));
            row.drum = row.stress >= 0.5f && NearestOnset(heard.onsets, row.seconds, kOnBeat) >= 0;
            row.swung = half == 1 && swung;
            row.beatHeard = heardAround(k);
            for (const SongSection& s : map.sections)
                if (row.bar >= s.startBar && row.bar < s.startBar + s.bars) row.section = s.kind;
            if (row.bar >= bars) row.section = map.sections.back().kind;
            map.rows.push_back(row);
        }
    }
    return true;
}
