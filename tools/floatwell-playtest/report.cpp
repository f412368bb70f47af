/*
 * Turns level results into the report's text: one line per result, a summary line over them all
 * and a line of beat figures per difficulty. Summary::Of reduces the results first, and
 * SummaryLine and BeatLines then print from that Summary alone. BeatFigures::Of supplies the
 * median and 90th percentile to the single lines and the summary alike. No state is kept between
 * calls.
 */
#include "report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Text past 511 characters is cut off. The arguments go straight to snprintf, so each must match
// its conversion in `fmt`, and a std::string has to be passed as c_str().
std::string Format(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Pads to `width` characters as they show: UTF-8 continuation bytes take no column ("DISEÑO").
std::string Padded(const std::string& text, size_t width) {
    size_t shown = 0;
    // "DISEÑO" is seven bytes but counts six: the Ñ is C3 91, and 91 & C0 gives 80, so its second
    // byte is skipped.
    for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
    // Text already wide enough comes back whole; the check also keeps the unsigned width - shown
    // from wrapping round.
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

double HeardShare(int heard, int beats) {
    // 45 heard of 60 beats gives 75; with no beats the share is 0 and nothing is divided.
    return beats > 0 ? 100.0 * heard / beats : 0.0;
}

std::string HowItEnded(const LevelResult& r) {
    if (r.outcome == "died")
        return Format("died at block %d (%s) z %.0f: %s", r.deathBlock, r.deathDesign.c_str(),
                      r.deathZ, r.blame == "level" ? "level bug" : "bot");
    if (r.outcome == "finished") return "finished";
    return r.outcome + ": " + r.why;
}

}  // namespace

std::string LevelLine(const LevelResult& r) {
    std::string line = Format("%3d  %-22.22s %-6s  ", r.level, r.song.c_str(),
                              r.difficulty.c_str()) +
                       Padded(HowItEnded(r), 44);
    // A broken level's line ends with its reason, without the play figures.
    if (r.outcome == "broken") return line;
    line += Format("  coins %4d/%-4d  combo %3d  score %7d  %6.1f s  %.3f ms mean  %.3f ms p99",
                   r.coinsTaken, r.coinsPlaced, r.longestCombo, r.score, r.simulatedSeconds,
                   r.meanFrameMs, r.p99FrameMs);
    const BeatFigures beat = BeatFigures::Of(r.beatOffsetsMs);
    line += Format("  beat %3.0f/%-3.0f ms", beat.medianMs, beat.p90Ms);
    // A negative splashSeconds means no splash. PoolMargin and SplashLateMs return 0 then, which
    // would read as a real measurement, so the part is left out.
    if (r.splashSeconds >= 0)
        line += Format("  splash %+4.0f ms, %.2f s before the end", SplashLateMs(r), PoolMargin(r));
    if (r.gridBeats >= 0) {
        // The `coins` of these figures is the number of onset offsets, which HeardShare takes as
        // the beats heard.
        const BeatFigures heard = BeatFigures::Of(r.onsetOffsetsMs);
        line +=
            Format("  onsets %3.0f%% of %d beats, %3.0f/%-3.0f ms",
                   HeardShare(heard.coins, r.gridBeats), r.gridBeats, heard.medianMs, heard.p90Ms);
    }
    return line;
}

// Takes the offsets by value because it overwrites and sorts them; the caller's list stays as it
// was unless it is moved in.
BeatFigures BeatFigures::Of(std::vector<double> offsetsMs) {
    BeatFigures f;
    f.coins = static_cast<int>(offsetsMs.size());
    // Leaves all figures at 0, and keeps size() - 1 below from wrapping on an empty list.
    if (offsetsMs.empty()) return f;
    for (double& o : offsetsMs) o = std::abs(o);
    std::sort(offsetsMs.begin(), offsetsMs.end());
    const auto at = [&](double q) {
        // The rank is rounded down, with no averaging between neighbours. Offsets -30, 10, 20 and
        // -5 sort as 5, 10, 20, 30: the median takes index 2, which is 20, and p90 takes index 3
        // (3.6 cut), which is 30.
        return offsetsMs[std::min(offsetsMs.size() - 1,
                                  static_cast<size_t>(q * static_cast<double>(offsetsMs.size())))];
    };
    f.medianMs = at(0.5);
    f.p90Ms = at(0.9);
    return f;
}

Summary Summary::Of(const std::vector<LevelResult>& results) {
    Summary s;
    // This order is the order of the report's lines. A result with another difficulty text still
    // counts in the totals below.
    for (const char* difficulty : {"EASY", "MEDIUM", "HARD"}) {
        DifficultyFigures d;
        d.difficulty = difficulty;
        std::vector<double> offsets, onsets;
        bool played = false;
        for (const LevelResult& r : results) {
            if (r.difficulty != difficulty) continue;
            played = true;
            offsets.insert(offsets.end(), r.beatOffsetsMs.begin(), r.beatOffsetsMs.end());
            if (r.gridBeats > 0) d.gridBeats += r.gridBeats;
            onsets.insert(onsets.end(), r.onsetOffsetsMs.begin(), r.onsetOffsetsMs.end());
            // What follows is for levels with a splash only; otherwise PoolMargin's 0 could pass
            // for the closest margin.
            if (r.splashSeconds < 0) continue;
            ++d.splashes;
            d.leastMargin = std::min(d.leastMargin, PoolMargin(r));
            d.latestSplashMs = std::max(d.latestSplashMs, SplashLateMs(r));
        }
        // The percentiles are taken over all the difficulty's offsets together, so a level with
        // more coins weighs more; they are not averages of the levels' medians.
        d.beat = BeatFigures::Of(std::move(offsets));
        d.onsets = BeatFigures::Of(std::move(onsets));
        if (played) s.byDifficulty.push_back(std::move(d));
    }
    for (const LevelResult& r : results) {
        ++s.levels;
        const bool finished = r.outcome == "finished";
        s.finished += finished;
        s.died += r.outcome == "died";
        s.stuck += r.outcome == "stuck";
        // Any other outcome text counts as broken, so the four counts add up to `levels`.
        s.broken += r.outcome != "finished" && r.outcome != "died" && r.outcome != "stuck";
        if (r.difficulty == "EASY") {
            ++s.easy;
            s.easyFinished += finished;
        }
        s.coinsTaken += r.coinsTaken;
        s.coinsPlaced += r.coinsPlaced;
        s.simulatedSeconds += r.simulatedSeconds;
    }
    return s;
}

std::string SummaryLine(const Summary& s, double wallSeconds, int jobs) {
    const double coinShare =
        s.coinsPlaced ? 100.0 * static_cast<double>(s.coinsTaken) / s.coinsPlaced : 0.0;
    return Format(
        "%d levels: %d finished (%.1f%%), %d died, %d stuck, %d broken; easy %d of %d finished; "
        "coins %ld of %ld (%.1f%%); %.0f s of play in %.1f s on %d jobs",
        s.levels, s.finished, 100.0 * s.FinishedShare(), s.died, s.stuck, s.broken,
        s.easyFinished, s.easy, s.coinsTaken, s.coinsPlaced, coinShare, s.simulatedSeconds,
        wallSeconds, jobs);
}

std::vector<std::string> BeatLines(const Summary& s) {
    std::vector<std::string> lines;
    for (const DifficultyFigures& d : s.byDifficulty) {
        std::string line = Format("%-6s coins %d from the beat: %.0f ms median, %.0f ms p90",
                                  d.difficulty.c_str(), d.beat.coins, d.beat.medianMs,
                                  d.beat.p90Ms);
        if (d.splashes > 0)
            line += Format("; %d splashes, the latest %+.0f ms from its downbeat, the closest "
                           "%.2f s before the music ends",
                           d.splashes, d.latestSplashMs, d.leastMargin);
        if (d.gridBeats > 0)
            line += Format(
                "; beats against the mix's onsets: %.0f%% of %d heard, %.0f ms median, "
                "%.0f ms p90",
                HeardShare(d.onsets.coins, d.gridBeats), d.gridBeats, d.onsets.medianMs,
                d.onsets.p90Ms);
        lines.push_back(line);
    }
    return lines;
}
