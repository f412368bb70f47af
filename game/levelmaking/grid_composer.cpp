#include "game/levelmaking/grid_composer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.hpp"

namespace {

using SectionKind = SongSectionKind;

constexpr int kLanes = kSectionLanes;
constexpr int kBarsPerPhrase = 8;
// Rows kept empty before a new section: more than the 8 that the derivation leaves free, so the
// harder difficulties breathe there too.
constexpr int kRestRows = 10;
// An obstacle needs this long of the player's own run before it, to be seen and steered round.
constexpr double kSeeObstacleSeconds = 1.0;
// After a jump or a loop, this many rows lead the player on from the middle of the slide.
constexpr int kLandingRows = 4;
// Blocks that can roll for a power-up: the spawner's counter a multiple of this.
constexpr int kPowerUpBlockPeriod = 7;
// Seconds within which a row and the splash are one moment (the splash is a row's own time).
constexpr double kSameMoment = 1e-6;

enum class Pattern { Light, Trail, Doubles, Sweep };

struct Row {
    const SongRow* score = nullptr;
    bool takeable = false;
    bool rest = false;
    bool coin = false;
};

class Composer {
public:
    Composer(const SongMap& score, const PlannedRun& run, double splashSeconds, int variant,
             uint64_t seed)
        : score_(score), run_(run), splash_(splashSeconds), variant_(variant), random_(seed) {}

    ComposedGrids Compose() {
        ComposedGrids out;
        // Every row up to the splash, the splash's own included.
        out.rows = static_cast<int>(
            std::count_if(score_.rows.begin(), score_.rows.end(),
                          [&](const SongRow& r) { return r.seconds <= splash_ + kSameMoment; }));
        const int grids = std::max(1, (out.rows + kSectionLines - 1) / kSectionLines);
        whole_ = ItemGrid(kLanes, grids * kSectionLines);
        rows_.assign(static_cast<size_t>(out.rows), Row{});
        Mark();
        PlaceCoins();
        PlaceObstacles();
        PlacePowerUpSpots();
        out.grids = Split(grids);
        for (const Row& r : rows_) out.coinRows += r.coin ? 1 : 0;
        if (std::any_of(score_.rows.begin(), score_.rows.end(),
                        [](const SongRow& r) { return r.swung; }))
            notes_.push_back("swung half beats: coins on whole beats only");
        if (out.rows < kSectionLines)
            notes_.push_back(
                fmt::format("only {} rows before the pool: shorter than one grid", out.rows));
        out.notes = std::move(notes_);
        return out;
    }

private:
    Pattern PatternOf(int bar) const {
        if (bar < kBarsPerPhrase) return Pattern::Light;
        switch ((bar / kBarsPerPhrase + variant_) % 4) {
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

    void Mark() {
        for (size_t r = 0; r < rows_.size(); ++r) {
            Row& row = rows_[r];
            row.score = &score_.rows[r];
            row.takeable = run_.timeline.ItemZAt(row.score->seconds).has_value();
        }
        for (const SongSection& s : score_.sections) {
            if (s.startBar <= 0) continue;
            const int start = s.startBar * score_.beatsPerBar * 2;
            for (int r = std::max(0, start - kRestRows); r < start && r < Rows(); ++r)
                rows_[static_cast<size_t>(r)].rest = true;
        }
    }

    int Rows() const { return static_cast<int>(rows_.size()); }

    bool WantsCoin(int r) const {
        const Row& row = rows_[static_cast<size_t>(r)];
        const SongRow& s = *row.score;
        if (!row.takeable || row.rest || s.swung || !s.beatHeard || s.bar < 1) return false;
        const bool onBeat = r % 2 == 0;
        const int beatInBar = (r / 2) % score_.beatsPerBar;
        switch (s.section) {
            case SectionKind::Intro:
                return onBeat && s.drum && beatInBar % 2 == 0;
            case SectionKind::Verse:
            case SectionKind::Bridge:
            case SectionKind::Outro:
                return onBeat && (s.drum || s.stress >= 0.8f);
            case SectionKind::PreChorus:
            case SectionKind::Build:
                return onBeat || s.stress >= 1.f;
            case SectionKind::Chorus:
            case SectionKind::FinalChorus:
                return onBeat || s.stress >= 0.8f;
        }
        return false;
    }

    int PickTarget(Pattern pattern, int bar) {
        switch (pattern) {
            case Pattern::Sweep:
                return (bar % 2 == 0) ? 0 : 4;
            case Pattern::Doubles:
                return (bar % 2 == 0) ? 1 : 3;
            default: {
                const int step = random_.Range(1, 3) * (random_.Range(0, 2) == 0 ? -1 : 1);
                int target = lane_ + step;
                if (target < 0 || target >= kLanes) target = lane_ - step;
                return std::clamp(target, 0, kLanes - 1);
            }
        }
    }

    // The first beats after a jump's landing or a loop's glide: the player comes back to its own
    // run in the middle of the slide, so the coins start there and lead it on.
    bool JustBack(int r) const {
        if (r % 2 != 0 || !rows_[static_cast<size_t>(r)].takeable) return false;
        for (int back = 1; back <= kLandingRows; ++back)
            if (r - back >= 0 && !rows_[static_cast<size_t>(r - back)].takeable) return true;
        return false;
    }

    void PlaceCoins() {
        int bar = -1;
        for (int r = 0; r < Rows(); ++r) {
            if (JustBack(r) && rows_[static_cast<size_t>(r)].score->bar >= 1) {
                lane_ = target_ = 2;
                whole_.Set(lane_, r, ItemCell::COLLECTABLE);
                rows_[static_cast<size_t>(r)].coin = true;
                continue;
            }
            if (!WantsCoin(r)) continue;
            Row& row = rows_[static_cast<size_t>(r)];
            const int rowBar = row.score->bar;
            const bool barStart = rowBar != bar;
            if (barStart) {
                bar = rowBar;
                target_ = PickTarget(PatternOf(bar), bar);
            }
            if (lane_ < target_) ++lane_;
            if (lane_ > target_) --lane_;
            whole_.Set(lane_, r, ItemCell::COLLECTABLE);
            row.coin = true;
            // On the first coin of a bar, a second coin two lanes away offers another way.
            if (barStart && PatternOf(bar) == Pattern::Doubles) {
                const int other = lane_ + 2 < kLanes ? lane_ + 2 : lane_ - 2;
                whole_.Set(other, r, ItemCell::COLLECTABLE);
            }
        }
    }

    // Lanes an obstacle on row `r` must keep away from: within one lane of any coin on the
    // nearest coin rows before and after it.
    std::array<bool, kLanes> Blocked(int r) const {
        std::array<bool, kLanes> blocked{};
        auto block = [&](int coinRow) {
            for (int lane = 0; lane < kLanes; ++lane)
                if (whole_.At(lane, coinRow) == ItemCell::COLLECTABLE)
                    for (int d = -1; d <= 1; ++d)
                        if (lane + d >= 0 && lane + d < kLanes)
                            blocked[static_cast<size_t>(lane + d)] = true;
        };
        for (int l = r - 1; l >= 0; --l)
            if (rows_[static_cast<size_t>(l)].coin) {
                block(l);
                break;
            }
        for (int l = r + 1; l < Rows(); ++l)
            if (rows_[static_cast<size_t>(l)].coin) {
                block(l);
                break;
            }
        return blocked;
    }

    // The player has been on its own run, steering, for the time it needs to see an obstacle.
    bool SeenComing(int r) const {
        const double need = rows_[static_cast<size_t>(r)].score->seconds - kSeeObstacleSeconds;
        for (int l = r; l >= 0 && rows_[static_cast<size_t>(l)].score->seconds >= need; --l)
            if (!rows_[static_cast<size_t>(l)].takeable) return false;
        return true;
    }

    // Obstacles on quiet off-beats: the player dodges between the beats it collects on.
    void PlaceObstacles() {
        int lastBar = -1;
        for (int r = 1; r < Rows(); r += 2) {
            const Row& row = rows_[static_cast<size_t>(r)];
            const SongRow& s = *row.score;
            if (!row.takeable || row.coin || row.rest || s.bar < 2 || s.bar == lastBar) continue;
            if (s.section == SectionKind::Intro || s.section == SectionKind::Outro) continue;
            if (s.stress >= 0.5f || !SeenComing(r)) continue;
            // The first quiet off-beat after the bar's second beat.
            const double sinceBar = s.beat - s.bar * score_.beatsPerBar;
            if (sinceBar < 1.2) continue;
            lastBar = s.bar;
            if (random_.Range(0, 10) < 3) continue;
            const auto blocked = Blocked(r);
            std::vector<int> free;
            for (int lane = 0; lane < kLanes; ++lane)
                if (!blocked[static_cast<size_t>(lane)]) free.push_back(lane);
            const Pattern pattern = PatternOf(s.bar);
            const int count = pattern == Pattern::Sweep || pattern == Pattern::Light ? 1 : 2;
            for (int i = 0; i < count && !free.empty(); ++i) {
                const int pick = random_.Range(0, static_cast<int>(free.size()));
                whole_.Set(free[static_cast<size_t>(pick)], r, ItemCell::DAMAGING);
                free.erase(free.begin() + pick);
            }
        }
    }

    // The game rolls for a power-up on every seventh block it counts, at the first laid row whose
    // middle lane is free: a spot there keeps the derived obstacles away from it.
    void PlacePowerUpSpots() {
        for (size_t b = 0; b < run_.timeline.Size(); ++b) {
            const int counter = run_.blockCounters[b];
            if (counter < kPowerUpBlockPeriod || counter % kPowerUpBlockPeriod != 0) continue;
            const RunTimeline::Block& block = run_.timeline[b];
            for (int r = 0; r < Rows(); ++r) {
                const Row& row = rows_[static_cast<size_t>(r)];
                const double t = row.score->seconds;
                if (t < block.startSeconds || t >= block.EndSeconds() || !row.takeable) continue;
                if (whole_.At(2, r) != ItemCell::NONE) continue;
                whole_.Set(2, r, ItemCell::POWER_UP);
                break;
            }
        }
    }

    std::vector<ItemGrid> Split(int grids) const {
        std::vector<ItemGrid> out(static_cast<size_t>(grids), ItemGrid::Section());
        for (int g = 0; g < grids; ++g)
            for (int j = 0; j < kSectionLines; ++j)
                for (int lane = 0; lane < kLanes; ++lane)
                    out[static_cast<size_t>(g)].Set(
                        lane, j, whole_.At(lane, (g + 1) * kSectionLines - 1 - j));
        return out;
    }

    const SongMap& score_;
    const PlannedRun& run_;
    double splash_;
    int variant_;
    engine::RandomSource random_;
    ItemGrid whole_;
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
    int lane_ = 2;
    int target_ = 2;
};

}  // namespace

ComposedGrids ComposeBeatGrids(const SongMap& score, const PlannedRun& run, double splashSeconds,
                               int variant, uint64_t seed) {
    return Composer(score, run, splashSeconds, variant, seed).Compose();
}
