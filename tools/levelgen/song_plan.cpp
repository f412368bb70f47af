/*
 * Finds the block plan whose run reaches the pool closest to a wanted time before the song ends.
 * SolveSongShape tries combinations of length and set piece count: ShapeWith places the pieces on
 * bars, DescribeLevel turns the shape into a level, and SimulateRun times it. The best shape keeps
 * the figures of its own simulation. DescribeLevel then serves for the other difficulties too,
 * since the pieces and their times come from the shape alone.
 */
#include "song_plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run_timeline.hpp"

namespace {

constexpr int kMaxUnits = 86;  // thirty grids
constexpr int kMinUnits = 24;
constexpr int kMaxRunBlocks = 92;  // thirty tables
constexpr int kBarsPerPhrase = 8;

// Four beats at 120 bpm last 4 * 60 / 120 = 2 s.
float BarSeconds(const LevelSongInfo& song) {
    return static_cast<float>(song.beatsPerBar) * 60.f / song.bpm;
}

// Bars at which a set piece may start: every four bars after the first phrase, never in the
// last phrase (the run's end belongs to the pool).
std::vector<int> CandidateBars(const LevelSongInfo& song) {
    // A song of 64 bars gives 8, 12, 16 and so on up to 56, thirteen bars in all. Below 16 bars
    // the list is empty, which ClimaxBar has to allow for.
    std::vector<int> bars;
    for (int bar = kBarsPerPhrase; bar <= song.bars - kBarsPerPhrase; bar += kBarsPerPhrase / 2)
        bars.push_back(bar);
    return bars;
}

// Picks the candidate nearest to 62% of the song: with 64 bars the target is 39.68, so bar 40
// wins. The strict comparison leaves a tie with the earlier bar. Without candidates it falls back
// to the middle bar.
int ClimaxBar(const LevelSongInfo& song) {
    const std::vector<int> bars = CandidateBars(song);
    const float target = 0.62f * static_cast<float>(song.bars);
    int best = bars.empty() ? song.bars / 2 : bars.front();
    for (int bar : bars)
        if (std::abs(static_cast<float>(bar) - target) <
            std::abs(static_cast<float>(best) - target))
            best = bar;
    return best;
}

SongShape ShapeWith(const LevelSongInfo& song, int units, int pieces) {
    SongShape shape;
    shape.units = units;
    const int climaxBar = ClimaxBar(song);
    shape.climax = {BlockType::LOOP_VERTICAL, static_cast<float>(climaxBar) * BarSeconds(song)};
    std::vector<int> bars = CandidateBars(song);
    // The climax has this bar to itself; left in the list, it could also be given to a set piece.
    std::erase(bars, climaxBar);
    const BlockType cycle[] = {BlockType::JUMP, BlockType::LOOP_SINGLE, BlockType::JUMP,
                               BlockType::LOOP_VERTICAL};
    // Each piece takes the middle of its equal share of the list. With 12 bars left and 3 pieces,
    // the indices are 1 * 12 / 6 = 2, 3 * 12 / 6 = 6 and 5 * 12 / 6 = 10. Asking for more pieces
    // than bars gives one per bar, and a count of 0 skips the loop and its division.
    const int count = std::min(pieces, static_cast<int>(bars.size()));
    for (int i = 0; i < count; ++i) {
        // Spread evenly over the candidate bars.
        const size_t at =
            static_cast<size_t>((2 * i + 1) * static_cast<int>(bars.size()) / (2 * count));
        shape.setPieces.push_back({cycle[i % 4], static_cast<float>(bars[at]) * BarSeconds(song)});
    }
    return shape;
}

}  // namespace

BlockLevelDescription DescribeLevel(const LevelSongInfo& song, BlockDifficult difficult,
                                    const SongShape& shape) {
    BlockLevelDescription d;
    d.song = song.id;
    d.songName = song.title;
    d.blockDifficult = difficult;
    const int variant = static_cast<int>(song.id);

    auto entry = [](BlockType type) {
        BlockPartData e;
        e.blockType = type;
        return e;
    };
    // Indexed by difficulty. The straight blocks get what the arches leave, so the two chances add
    // up to 100: 85 and 15 at the first difficulty, 65 and 35 at the last.
    const int archShare[] = {15, 25, 35};
    BlockPartData straight = entry(BlockType::NORMAL);
    straight.hasRandomness = true;
    straight.probability = 100 - archShare[static_cast<int>(difficult)];
    BlockPartData arch = entry(BlockType::ARCH);
    arch.hasRandomness = true;
    arch.probability = archShare[static_cast<int>(difficult)];
    BlockPartData loop = entry(BlockType::LOOP_SINGLE);
    loop.forceToAppear = true;
    loop.timesToAppear = 1;
    BlockPartData jump = entry(BlockType::JUMP);
    jump.forceToAppear = true;
    jump.timesToAppear = 1;
    BlockPartData climax = entry(shape.climax.kind);
    climax.forceToAppear = true;
    climax.hasSpecificTime = true;
    climax.specificTime = shape.climax.seconds;
    d.blockPartsDatas = {straight, arch, loop, jump, climax};
    // Unlike the climax, these entries carry a time but are not forced to appear.
    for (const SetPiece& piece : shape.setPieces) {
        BlockPartData timed = entry(piece.kind);
        timed.hasSpecificTime = true;
        timed.specificTime = piece.seconds;
        d.blockPartsDatas.push_back(timed);
    }

    // Each difficulty is a later hour of the same day at the pool.
    struct Looks {
        std::vector<std::string> water, sky;
        std::vector<engine::Color> fog;
    };
    const engine::Color dawn{0.97f, 0.82f, 0.72f}, noon{0.75f, 0.89f, 1.f},
        afternoon{0.81f, 0.91f, 0.96f}, sunset{0.96f, 0.60f, 0.45f}, dusk{0.43f, 0.30f, 0.55f},
        night{0.10f, 0.13f, 0.25f};
    const Looks easyLooks[] = {
        {{"water_lagoon", "water_tropical"}, {"sky_dawn", "sky_noon"}, {dawn, noon}},
        {{"water_reef", "water_lagoon"}, {"sky_noon", "sky_afternoon"}, {noon, afternoon}},
    };
    const Looks mediumLooks[] = {
        {{"water_tropical", "water_reef", "water_sunset"},
         {"sky_afternoon", "sky_sunset"},
         {afternoon, sunset}},
        {{"water_lagoon", "water_sunset"},
         {"sky_noon", "sky_afternoon", "sky_sunset"},
         {noon, afternoon, sunset}},
    };
    const Looks hardLooks[] = {
        {{"water_sunset", "water_night"},
         {"sky_sunset", "sky_dusk", "sky_night"},
         {sunset, dusk, night}},
        {{"water_reef", "water_night", "water_glacier"}, {"sky_dusk", "sky_night"}, {dusk, night}},
    };
    const Looks* byDifficulty[] = {easyLooks, mediumLooks, hardLooks};
    // Songs with even and odd ids take different looks, so each difficulty needs exactly two
    // entries in its table.
    const Looks& looks = byDifficulty[static_cast<int>(difficult)][variant % 2];
    d.waterMaterials = looks.water;
    d.skyMaterials = looks.sky;
    d.fogColors = looks.fog;
    const char* slides[][2] = {{"slide_sunny", "slide_coral"},
                               {"slide_candy", "slide_sunny"},
                               {"slide_jungle", "slide_coral"},
                               {"slide_coral", "slide_candy"},
                               {"slide_neon", "slide_candy"}};
    // The difficulty shifts the choice by one, so a song changes slides between its levels: id 3
    // takes rows 3, 4 and 0.
    const auto& slide = slides[(variant + static_cast<int>(difficult)) % 5];
    d.toboganMaterials = {slide[0], slide[1]};
    if (difficult == BlockDifficult::HARD) d.toboganMaterials.push_back("slide_lava");

    // A song of 140 s at the difficulty with value 2 gets 1 + 2 + 1 = 4; at 130 s or less it gets
    // 3.
    d.timesToOvnisAppearInLevel = 1 + static_cast<int>(difficult) + (song.seconds > 130.f ? 1 : 0);
    return d;
}

SongShape SolveSongShape(const LevelSongInfo& song, const ShapeGoal& goal) {
    const float target = song.seconds - goal.poolLead;
    // About one set piece every 18 seconds reads well; more only where the song needs the time.
    const int preferredPieces = std::max(2, static_cast<int>(std::lround(song.seconds / 18.f)));
    // One candidate bar belongs to the climax. With fewer than three candidates the search below
    // never runs, and the default shape with 0 units is returned.
    const int maxPieces = static_cast<int>(CandidateBars(song).size()) - 1;

    SongShape best;
    float bestScore = std::numeric_limits<float>::max();
    for (int pieces = 2; pieces <= maxPieces; ++pieces) {
        for (int units = kMinUnits; units <= kMaxUnits; ++units) {
            SongShape shape = ShapeWith(song, units, pieces);
            const BlockLevelDescription level = DescribeLevel(song, BlockDifficult::EASY, shape);
            // One difficulty and one fixed seed are enough here, because the random draws are
            // between blocks of equal length and do not move the arrival.
            const RunTimeline run = SimulateRun(level, PlaceholderGrids(units), song.seconds, 1);
            if (run.sequenceBlocks > kMaxRunBlocks) continue;
            // One piece away from the preferred number weighs as much as missing the target by a
            // quarter second. With 7 preferred, 9 pieces that miss by 0.1 s score 0.6 and lose to
            // 7 pieces that miss by 0.5 s.
            const float miss = std::abs(run.preview.poolArrivalSeconds - target);
            const float score =
                miss + 0.25f * static_cast<float>(std::abs(pieces - preferredPieces));
            // Strictly smaller, so equal scores keep the shape found first: the one with fewer
            // pieces, then fewer units.
            if (score < bestScore) {
                bestScore = score;
                shape.sequenceBlocks = run.sequenceBlocks;
                shape.tables = run.preview.tablesHandedOut;
                shape.poolArrivalSeconds = run.preview.poolArrivalSeconds;
                best = shape;
            }
        }
    }
    return best;
}
