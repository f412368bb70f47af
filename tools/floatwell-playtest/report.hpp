#pragma once
// The balance report's text: one line per level and the summary under them.

#include <string>
#include <vector>

#include "level_run.hpp"

std::string LevelLine(const LevelResult& r);

// How far from the beat a set of coins was taken: the median and the 90th percentile of the
// offsets (ms, either side), and how many.
struct BeatFigures {
    int coins = 0;
    double medianMs = 0, p90Ms = 0;
    static BeatFigures Of(std::vector<double> offsetsMs);
};

// Seconds from the splash into the pool to the end of the music (negative: after it), and from
// the splash's moment (positive: late).
inline double PoolMargin(const LevelResult& r) {
    return r.splashSeconds < 0 ? 0 : r.musicSeconds - r.splashSeconds;
}
inline double SplashLateMs(const LevelResult& r) {
    return r.splashSeconds < 0 ? 0 : 1000.0 * (r.splashSeconds - r.splashTargetSeconds);
}

struct DifficultyFigures {
    std::string difficulty;
    BeatFigures beat;
    // The levels' beats against the onsets of their mixes: how many were measured and heard.
    int gridBeats = 0;
    BeatFigures onsets;
    int splashes = 0;
    double leastMargin = 1e9, latestSplashMs = -1e9;
};

struct Summary {
    int levels = 0, finished = 0, died = 0, stuck = 0, broken = 0;
    int easy = 0, easyFinished = 0;
    long coinsTaken = 0, coinsPlaced = 0;
    double simulatedSeconds = 0;
    // Easy, medium and hard, those played.
    std::vector<DifficultyFigures> byDifficulty;

    static Summary Of(const std::vector<LevelResult>& results);
    double FinishedShare() const { return levels ? static_cast<double>(finished) / levels : 0; }
    // Every easy level finished: what the tool's exit code stands for.
    bool EasyAllFinished() const { return easyFinished == easy; }
};

std::string SummaryLine(const Summary& s, double wallSeconds, int jobs);
// One line per difficulty: its coins' beat figures and its pools' margins.
std::vector<std::string> BeatLines(const Summary& s);
