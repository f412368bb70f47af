#pragma once
// One level played to its end by the autoplay bot, in this process, with what the balance report
// needs: how it ended and where, the coins, the combo, the score and the frame times.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct LevelRunOptions {
    int level = 0;
    uint64_t seed = 1;
    int fps = 60;
    std::string content;    // empty: found from the executable
    std::string resources;  // empty: found from the executable
    // The player's songs played after the catalogue's levels: the songs folder of a save.
    std::string songs;
    // Simulated seconds after which a run that neither finished nor died counts as stuck.
    double limitSeconds = 900;
    // Renders the run's mix (with the sounds off, so only the music is heard) and measures the
    // level's beats against the onsets found in it.
    bool onsets = false;
};

struct LevelResult {
    int level = 0;
    std::string song;
    std::string difficulty;
    // "finished" (the pool), "died" (an obstacle), "stuck" (neither within the limit) or
    // "broken" (the game could not start or stopped with an error).
    std::string outcome = "broken";
    std::string why;  // for broken and stuck runs
    // Where a death happened: the block the player was on (its place in the run's sequence and
    // its design) and the player's z.
    int deathBlock = -1;
    std::string deathDesign;
    double deathZ = 0;
    // "level" when no finger could have kept clear of the obstacles before the hit, or steering
    // was off there (a jump, a loop); "bot" when a way through existed.
    std::string blame;
    int coinsTaken = 0;
    int coinsPlaced = 0;  // on the blocks the player reached
    int longestCombo = 0;
    int score = 0;
    double simulatedSeconds = 0;  // from the end of the countdown to the end of the run
    // Each coin taken outside a power-up: ms of song time from the nearest half beat.
    std::vector<double> beatOffsetsMs;
    // The song's second at the splash into the pool (-1 without one), when it was due, and the
    // length of the music.
    double splashSeconds = -1, splashTargetSeconds = 0, musicSeconds = 0;
    // With onsets measured: the level's beats while its music played, and for each that had an
    // onset of the mix within half a beat, ms of song time from it to the onset (-1: not
    // measured).
    int gridBeats = -1;
    std::vector<double> onsetOffsetsMs;
    double meanFrameMs = 0;
    double p99FrameMs = 0;
    int frames = 0;  // frames measured

    nlohmann::json ToJson() const;
    static LevelResult FromJson(const nlohmann::json& j);
};

// Fills in the song and difficulty of `result.level` from the loaded content, if missing.
void NameLevel(LevelResult& result);

// Plays the level; never throws.
LevelResult PlayLevel(const LevelRunOptions& options);
