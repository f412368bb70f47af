/*
 * Composes a level's item grids from its song's beat and the times at which the run reaches its
 * blocks. One long grid covers the whole song: its lines get their times, rests are marked before
 * new sections, and coins, obstacles and power-up spots are placed in that order, each step
 * reading what the earlier ones left. The long grid is then cut into sections and trimmed to the
 * level's length in units. Random choices come from one source seeded by the settings, so an added
 * or removed draw shifts the ones after it.
 */
#include "grid_composer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.hpp"

namespace {

constexpr int kLanes = kSectionLanes;
constexpr int kWholeLines = kSectionsPerSong * kSectionLines;
constexpr int kBarsPerPhrase = 8;
constexpr int kBarsPerSection = 16;
// Lines kept empty before a new section: more than the 8 that the derivation leaves free.
constexpr int kRestLines = 10;
// Blocks that can roll for a power-up come every seventh block; a spot every other time.
constexpr int kPowerUpBlockPeriod = 14;
constexpr int kPowerUpFirstBlock = 7;

// Light puts coins on every other beat, the others on each beat. Trail wanders at random, as Light
// does; Sweep and Doubles swing between two fixed lanes, and Doubles adds a second coin at the
// start of a bar.
enum class Pattern { Light, Trail, Doubles, Sweep };

// What is known of one line of the long grid: TimeLines fills in the time and beat, MarkRests the
// rest and PlaceCoins the coin.
struct Line {
    float seconds = 0.f;
    bool coin = false;
    int beat = -1;  // the beat the line sits on, -1 off the beat
    bool rest = false;
};

// Holds the state of one composition. Compose resets the grid and the lines, but the lane and the
// random source carry on, so a second call would not repeat the first.
class Composer {
public:
    Composer(const LevelSongInfo& song, const ComposerSettings& settings)
        : song_(song), settings_(settings), random_(settings.seed) {
        // At 120 bpm a beat lasts 0.5 s, and a bar of four beats 2 s. The tempo and the player's
        // speed must not be zero.
        beatSeconds_ = 60.f / song.bpm;
        barSeconds_ = beatSeconds_ * static_cast<float>(song.beatsPerBar);
        lineSeconds_ = settings.lineSpacing / settings.playerSpeed;
    }

    std::array<ItemGrid, kSectionsPerSong> Compose(const RunTimeline& timeline, int units) {
        whole_ = ItemGrid(kLanes, kWholeLines);
        TimeLines(timeline);
        MarkRests();
        PlaceCoins();
        PlaceObstacles();
        PlacePowerUpSpots();
        return FitToUnits(units);
    }

private:
    int BarOf(float seconds) const { return static_cast<int>(std::floor(seconds / barSeconds_)); }
    Pattern PatternOf(int bar) const {
        if (bar < kBarsPerPhrase) return Pattern::Light;
        // The pattern changes every eight bars and the song's id shifts the cycle: with id 5, bars
        // 8 to 15 give (1 + 5) % 4 = 2, Doubles.
        switch ((bar / kBarsPerPhrase + static_cast<int>(song_.id)) % 4) {
            case 0:
                return Pattern::Light;
            case 1:
                return Pattern::Trail;
            case 2:
                return Pattern::Doubles;
            default:
                return Pattern::Sweep;
        }
    }

    // Each line's moment in the song: the blocks of the run as they are reached, and beyond
    // the pool straight blocks, as if the song went on.
    void TimeLines(const RunTimeline& timeline) {
        lines_.assign(kWholeLines, Line{});
        const float blockSeconds = settings_.blockLength / settings_.playerSpeed;
        std::vector<float> starts;
        // Blocks with a negative tableIndex are skipped, so an index into `starts` counts only the
        // others.
        for (const PreviewBlock& block : timeline.preview.blocks)
            if (block.tableIndex >= 0) starts.push_back(block.startSeconds);
        for (int line = 0; line < kWholeLines; ++line) {
            const size_t block = static_cast<size_t>(line / kLinesPerBlock);
            const int k = line % kLinesPerBlock;
            // Past the known blocks the time runs on from the last start: with three starts, block
            // 3 begins one block's time after starts[2] and block 4 two.
            const float start =
                block < starts.size()
                    ? starts[block]
                    : (starts.empty() ? 0.f : starts.back()) +
                          static_cast<float>(block + 1 - starts.size()) * blockSeconds;
            Line& l = lines_[static_cast<size_t>(line)];
            // The half step times the middle of the line, not its edge.
            l.seconds = start + (static_cast<float>(k) + 0.5f) * lineSeconds_;
            const int beat = static_cast<int>(std::lround(l.seconds / beatSeconds_));
            // A beat belongs to a line when it falls within half a line of its middle. With 0.2 s
            // lines and 0.5 s beats, a line at 1.05 s takes beat 2, while one at 1.25 s is 0.25 s
            // from beat 3 and stays off the beat.
            if (std::abs(static_cast<float>(beat) * beatSeconds_ - l.seconds) < lineSeconds_ * 0.5f)
                l.beat = beat;
        }
    }

    void MarkRests() {
        for (int line = 1; line < kWholeLines; ++line) {
            const int before = BarOf(lines_[static_cast<size_t>(line - 1)].seconds);
            const int bar = BarOf(lines_[static_cast<size_t>(line)].seconds);
            bool newSection = false;
            // Looks at every bar entered since the previous line, so a section start is found even
            // when the times jump over a whole bar.
            for (int b = before + 1; b <= bar; ++b) newSection |= b % kBarsPerSection == 0;
            if (!newSection) continue;
            for (int r = std::max(0, line - kRestLines); r < line; ++r)
                lines_[static_cast<size_t>(r)].rest = true;
        }
    }

    bool WantsCoin(const Line& l) const {
        if (l.beat < 0 || l.rest) return false;
        const int bar = BarOf(l.seconds);
        if (bar < 1) return false;  // the first bar lets the player settle
        const int beatInBar = l.beat % song_.beatsPerBar;
        // In a bar of four beats, Light keeps the first and the third.
        if (PatternOf(bar) == Pattern::Light) return beatInBar % 2 == 0;
        return true;
    }

    int PickTarget(Pattern pattern, int bar) {
        switch (pattern) {
            case Pattern::Sweep:
                return (bar % 2 == 0) ? 0 : 4;
            case Pattern::Doubles:
                return (bar % 2 == 0) ? 1 : 3;
            default: {
                // Range leaves out its upper bound, as its use as an index in PlaceObstacles
                // shows, so the step is one or two lanes either way.
                const int step = random_.Range(1, 3) * (random_.Range(0, 2) == 0 ? -1 : 1);
                int target = lane_ + step;
                // A step over the edge is turned round: from lane 1, a step of -2 would give -1
                // and becomes lane 3.
                if (target < 0 || target >= kLanes) target = lane_ - step;
                return std::clamp(target, 0, kLanes - 1);
            }
        }
    }

    // Walks one coin trail through the song. A target lane is picked at the first coin of each
    // bar, and each coin moves at most one lane towards it, so neighbouring coins of the trail are
    // never more than a lane apart, across bars too. From lane 2 with target 4 the coins go to 3,
    // 4, 4.
    void PlaceCoins() {
        int bar = -1;
        for (int line = 0; line < kWholeLines; ++line) {
            Line& l = lines_[static_cast<size_t>(line)];
            if (!WantsCoin(l)) continue;
            const int lineBar = BarOf(l.seconds);
            const bool barStart = lineBar != bar;
            if (barStart) {
                bar = lineBar;
                target_ = PickTarget(PatternOf(bar), bar);
            }
            if (lane_ < target_) ++lane_;
            if (lane_ > target_) --lane_;
            whole_.Set(lane_, line, ItemCell::COLLECTABLE);
            l.coin = true;
            // On the first beat of a bar, a second coin two lanes away offers another way.
            if (barStart && PatternOf(bar) == Pattern::Doubles) {
                const int other = lane_ + 2 < kLanes ? lane_ + 2 : lane_ - 2;
                whole_.Set(other, line, ItemCell::COLLECTABLE);
            }
        }
    }

    // Lanes an obstacle on `line` must keep away from: within one lane of any coin on the
    // nearest coin lines before and after it.
    std::array<bool, kLanes> Blocked(int line) const {
        // Coins in lane 2 before and lane 3 after block lanes 1 to 4 and leave lane 0. Needs the
        // `coin` marks, so PlaceCoins has to run first.
        std::array<bool, kLanes> blocked{};
        auto block = [&](int coinLine) {
            for (int lane = 0; lane < kLanes; ++lane)
                if (whole_.At(lane, coinLine) == ItemCell::COLLECTABLE)
                    for (int d = -1; d <= 1; ++d)
                        if (lane + d >= 0 && lane + d < kLanes)
                            blocked[static_cast<size_t>(lane + d)] = true;
        };
        for (int l = line - 1; l >= 0; --l)
            if (lines_[static_cast<size_t>(l)].coin) {
                block(l);
                break;
            }
        for (int l = line + 1; l < kWholeLines; ++l)
            if (lines_[static_cast<size_t>(l)].coin) {
                block(l);
                break;
            }
        return blocked;
    }

    void PlaceObstacles() {
        int lastBar = -1;
        // The first two blocks stay free of obstacles, as do bars 0 and 1 below.
        for (int line = kLinesPerBlock * 2; line < kWholeLines; ++line) {
            const Line& l = lines_[static_cast<size_t>(line)];
            const int bar = BarOf(l.seconds);
            if (l.coin || l.rest || l.beat >= 0 || bar < 2 || bar == lastBar) continue;
            // The first off-beat line after the bar's second beat.
            const float sinceBar = l.seconds - static_cast<float>(bar) * barSeconds_;
            if (sinceBar < beatSeconds_ * 1.2f) continue;
            // Set before the roll and the lane search, so a bar gets a single try: if either
            // fails, it stays without obstacles.
            lastBar = bar;
            // Three bars in ten are skipped by chance.
            if (random_.Range(0, 10) < 3) continue;
            const auto blocked = Blocked(line);
            std::vector<int> free;
            for (int lane = 0; lane < kLanes; ++lane)
                if (!blocked[static_cast<size_t>(lane)]) free.push_back(lane);
            if (free.empty()) continue;
            const int count =
                PatternOf(bar) == Pattern::Sweep || PatternOf(bar) == Pattern::Light ? 1 : 2;
            for (int i = 0; i < count && !free.empty(); ++i) {
                const int pick = random_.Range(0, static_cast<int>(free.size()));
                whole_.Set(free[static_cast<size_t>(pick)], line, ItemCell::DAMAGING);
                // Removing the lane keeps a second obstacle from landing on the first.
                free.erase(free.begin() + pick);
            }
        }
    }

    void PlacePowerUpSpots() {
        for (int block = kPowerUpFirstBlock; block * kLinesPerBlock < kWholeLines;
             block += kPowerUpBlockPeriod) {
            const int line = block * kLinesPerBlock;
            if (lines_[static_cast<size_t>(line)].rest) continue;
            // Only an empty cell is used, so a coin or obstacle already in lane 2 stays and the
            // block gets no spot.
            if (whole_.At(2, line) == ItemCell::NONE) whole_.Set(2, line, ItemCell::POWER_UP);
        }
    }

    // Grids past the level's length are empty; the last filled grid reaches exactly as far down
    // as the length asks; every grid before it holds something.
    std::array<ItemGrid, kSectionsPerSong> FitToUnits(int units) {
        std::array<ItemGrid, kSectionsPerSong> grids;
        for (int g = 0; g < kSectionsPerSong; ++g) {
            ItemGrid& grid = grids[static_cast<size_t>(g)];
            grid = ItemGrid::Section();
            for (int j = 0; j < kSectionLines; ++j)
                for (int lane = 0; lane < kLanes; ++lane)
                    grid.Set(lane, j, whole_.At(lane, (g + 1) * kSectionLines - 1 - j));
        }
        // Seven units give 13 / 3 = 4 filled grids with a remainder of 1, eight give 4 with 2.
        // `filled` must lie between 1 and kSectionsPerSong, since the last filled grid is indexed
        // below.
        const int filled = (units + 6) / 3;
        const int lastShare = (units + 6) % 3;
        auto hasItemBetween = [](const ItemGrid& grid, int low, int high) {
            for (int j = low; j <= high; ++j)
                for (int lane = 0; lane < kLanes; ++lane)
                    if (grid.At(lane, j) != ItemCell::NONE) return true;
            return false;
        };
        for (int g = filled; g < kSectionsPerSong; ++g) grids[static_cast<size_t>(g)].Fill(0);
        for (int g = 0; g + 1 < filled; ++g)
            if (!hasItemBetween(grids[static_cast<size_t>(g)], 1, kSectionLines - 1))
                grids[static_cast<size_t>(g)].Set(2, 9, ItemCell::COLLECTABLE);
        // Lowest item line of the last grid: 1-5 adds two units, 6-11 one, 12-17 none.
        ItemGrid& last = grids[static_cast<size_t>(filled - 1)];
        const int low = lastShare == 2 ? 1 : lastShare == 1 ? 6 : 12;
        const int high = lastShare == 2 ? 5 : lastShare == 1 ? 11 : 17;
        for (int j = 0; j < low; ++j)
            for (int lane = 0; lane < kLanes; ++lane) last.Set(lane, j, ItemCell::NONE);
        if (!hasItemBetween(last, low, high)) last.Set(2, (low + high) / 2, ItemCell::COLLECTABLE);
        return grids;
    }

    // A reference, so the caller's song must outlive the composer.
    const LevelSongInfo& song_;
    ComposerSettings settings_;
    engine::RandomSource random_;
    float beatSeconds_ = 0.5f;
    float barSeconds_ = 2.f;
    float lineSeconds_ = 0.2f;
    ItemGrid whole_;
    std::vector<Line> lines_;
    int lane_ = 2;
    int target_ = 2;
};

}  // namespace

std::array<ItemGrid, kSectionsPerSong> ComposeEasyGrids(const LevelSongInfo& song,
                                                        const RunTimeline& timeline, int units,
                                                        const ComposerSettings& settings) {
    // A fresh composer for each call starts again from the seed and from lane 2.
    Composer composer(song, settings);
    return composer.Compose(timeline, units);
}
