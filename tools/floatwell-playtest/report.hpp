#pragma once
// The balance report's text: one line per level and the summary under them.

#include <string>
#include <vector>

#include "level_run.hpp"

std::string LevelLine(const LevelResult& r);

struct Summary {
    int levels = 0, finished = 0, died = 0, stuck = 0, broken = 0;
    int easy = 0, easyFinished = 0;
    long coinsTaken = 0, coinsPlaced = 0;
    double simulatedSeconds = 0;

    static Summary Of(const std::vector<LevelResult>& results);
    double FinishedShare() const { return levels ? static_cast<double>(finished) / levels : 0; }
    // Every easy level finished: what the tool's exit code stands for.
    bool EasyAllFinished() const { return easyFinished == easy; }
};

std::string SummaryLine(const Summary& s, double wallSeconds, int jobs);
