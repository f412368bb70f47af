/*
 * Builds a song's levels in a fixed order: set pieces, one description per difficulty, beat
 * timing, a planned run, then the grids composed on that run. The grids need the run and the run
 * needs some grid, so a placeholder breaks the circle. The finished grids are then planned again
 * at each difficulty and compared with the first run.
 */
#include "game/levelmaking/level_maker.hpp"

#include <fmt/format.h>

#include <cmath>

#include "game/content/block_rides.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

std::shared_ptr<LevelSongItemsConfig> BeatConfig(const BeatTiming& timing,
                                                 const std::vector<ItemGrid>& grids) {
    auto config = std::make_shared<LevelSongItemsConfig>(static_cast<int>(grids.size()));
    config->slides = grids;
    config->placement = ItemPlacement::Beats;
    config->beats = BeatsOf(timing, static_cast<int>(grids.size()));
    return config;
}

// Seconds from a block's start to the start of its ride, for each kind the plans time.
std::array<double, kBlockTypeCount> RideStarts(const LevelRunEnvironment& rides, int levelIndex) {
    std::array<double, kBlockTypeCount> starts{};
    for (int k = 0; k < kBlockTypeCount; ++k) {
        const BlockRide ride = rides.RideOf(levelIndex, static_cast<BlockType>(k));
        // With more than one stretch, the first is the lead-in and its length is where the ride
        // starts; a single stretch starts at 0.
        starts[static_cast<size_t>(k)] = ride.StretchCount() > 1 ? ride.Stretch(0).seconds : 0.0;
    }
    return starts;
}

}  // namespace

bool MakeLevels(const SongMap& map, const LevelMakerInput& input, const SpawnerContent& spawning,
                MadeLevels& out, std::string& error) {
    // Clears what an earlier call left, since notes and timing are filled in piece by piece below.
    out = {};
    const ContentRunEnvironment rides(spawning);
    out.shape = ChooseSetPieces(input.song, map);
    out.notes = out.shape.notes;
    for (int d = 0; d < kDifficultyCount; ++d)
        out.levels[static_cast<size_t>(d)] =
            DescribeLevel(input.song, static_cast<BlockDifficulty>(d), out.shape,
                          RideStarts(rides, input.designLevels[static_cast<size_t>(d)]));
    // Must stay 2: the composer counts a row as half a beat.
    out.timing.rowsPerBeat = 2;
    out.timing.splashSeconds = out.shape.splashSeconds;
    // A steady song is stored as a tempo with its first beat at 0; otherwise each beat's time is
    // listed.
    if (map.steadyBpm > 0) {
        out.timing.bpm = map.steadyBpm;
        out.timing.firstBeat = 0.0;
    } else {
        out.timing.beatSeconds = map.BeatSeconds();
    }

    // Where the blocks go does not depend on the rows: plan with a placeholder grid, then lay the
    // rows on that run.
    std::vector<ItemGrid> placeholder(1, ItemGrid::Section());
    // This coin never reaches the result, as the grids written out come from the composer.
    placeholder[0].Set(2, 9, ItemCell::COLLECTABLE);
    out.run = PlanRun(out.levels[0], input.designLevels[0], BeatConfig(out.timing, placeholder),
                      input.song.seconds, spawning, 1);
    out.grids = ComposeBeatGrids(map, out.run, out.shape.splashSeconds, input.variant, input.seed);
    out.notes.insert(out.notes.end(), out.grids.notes.begin(), out.grids.notes.end());

    // The written grids must give the run that was planned, at every difficulty and draw.
    for (int d = 0; d < kDifficultyCount; ++d) {
        // Each difficulty gets its own seed, 7 for the first and 8 for the next, unlike the 1 used
        // for the planned run.
        const PlannedRun check =
            PlanRun(out.levels[static_cast<size_t>(d)], input.designLevels[static_cast<size_t>(d)],
                    BeatConfig(out.timing, out.grids.grids), input.song.seconds, spawning,
                    static_cast<uint64_t>(7 + d));
        // A splash 0.0005 s off passes and one 0.002 s off fails; the number of blocks must match
        // exactly.
        if (std::abs(check.preview.splashSeconds - out.run.preview.splashSeconds) > 1e-3f ||
            check.timeline.Size() != out.run.timeline.Size()) {
            error = fmt::format("the {} run does not keep the planned shape",
                                EnumName(static_cast<BlockDifficulty>(d)));
            // The first mismatch ends the check, with `out` already filled, so callers must go by
            // the return value.
            return false;
        }
    }
    return true;
}
