#include "report.hpp"

#include <cstdio>

namespace {

std::string Format(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Pads to `width` characters as they show: UTF-8 continuation bytes take no column ("DISEÑO").
std::string Padded(const std::string& text, size_t width) {
    size_t shown = 0;
    for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
    return shown >= width ? text : text + std::string(width - shown, ' ');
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
    if (r.outcome == "broken") return line;
    line += Format("  coins %4d/%-4d  combo %3d  score %7d  %6.1f s  %.3f ms mean  %.3f ms p99",
                   r.coinsTaken, r.coinsPlaced, r.longestCombo, r.score, r.simulatedSeconds,
                   r.meanFrameMs, r.p99FrameMs);
    return line;
}

Summary Summary::Of(const std::vector<LevelResult>& results) {
    Summary s;
    for (const LevelResult& r : results) {
        ++s.levels;
        const bool finished = r.outcome == "finished";
        s.finished += finished;
        s.died += r.outcome == "died";
        s.stuck += r.outcome == "stuck";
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
