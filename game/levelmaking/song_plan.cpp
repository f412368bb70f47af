#include "game/levelmaking/song_plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

constexpr int kBarsPerPhrase = 8;
// Set pieces need room between them: a vertical loop takes about 8 s to ride.
constexpr double kPieceSpacingSeconds = 12.0;
// About one set piece every 18 seconds reads well.
constexpr double kSecondsPerPiece = 18.0;

}  // namespace

std::vector<double> CandidateBoundaries(const SongMap& score) {
    // Every section start past the first phrase and a phrase before the end (the end belongs to
    // the pool); long sections offer their middle phrases too.
    std::vector<double> at;
    for (const SongSection& s : score.sections)
        for (int bar = s.startBar; bar < s.startBar + s.bars; bar += kBarsPerPhrase)
            if (bar >= kBarsPerPhrase && bar <= score.bars - kBarsPerPhrase)
                at.push_back(score.BarStartSeconds(bar));
    std::sort(at.begin(), at.end());
    return at;
}

SongShape ChooseSetPieces(const LevelSongInfo& song, const SongMap& score) {
    SongShape shape;
    shape.splashSeconds = score.LastDownbeatSeconds();
    const std::vector<double> candidates = CandidateBoundaries(score);
    // The climax: the final chorus's start, else the boundary nearest 62 % of the song.
    double climax = -1;
    for (const SongSection& s : score.sections)
        if (s.kind == SongSectionKind::FinalChorus) climax = score.SectionStartSeconds(s);
    if (climax < 0 || std::find(candidates.begin(), candidates.end(), climax) == candidates.end()) {
        const double target = 0.62 * song.seconds;
        for (double c : candidates)
            if (climax < 0 || std::abs(c - target) < std::abs(climax - target)) climax = c;
    }
    if (climax < 0) {
        shape.notes.push_back("no section boundary has room for set pieces: none placed");
        return shape;
    }
    shape.climax = {BlockType::LOOP_VERTICAL, climax};

    const int wanted =
        std::max(2, static_cast<int>(std::lround(song.seconds / kSecondsPerPiece))) - 1;
    std::vector<double> free;
    for (double c : candidates)
        if (std::abs(c - climax) >= kPieceSpacingSeconds) free.push_back(c);
    // Spread evenly over the boundaries, each far enough from those already taken.
    const BlockType cycle[] = {BlockType::JUMP, BlockType::LOOP_SINGLE};
    std::vector<double> taken{climax};
    const int count = static_cast<int>(free.size());
    for (int i = 0; i < wanted && count > 0; ++i) {
        const double c = free[static_cast<size_t>((2 * i + 1) * count / (2 * wanted))];
        const bool roomy = std::all_of(taken.begin(), taken.end(), [&](double t) {
            return std::abs(t - c) >= kPieceSpacingSeconds;
        });
        if (!roomy) continue;
        taken.push_back(c);
        shape.setPieces.push_back({cycle[shape.setPieces.size() % 2], c});
    }
    std::sort(shape.setPieces.begin(), shape.setPieces.end(),
              [](const SetPiece& a, const SetPiece& b) { return a.seconds < b.seconds; });
    if (static_cast<int>(shape.setPieces.size()) < wanted)
        shape.notes.push_back(fmt::format("room for {} of {} set pieces besides the climax",
                                          shape.setPieces.size(), wanted));
    return shape;
}

BlockLevelDescription DescribeLevel(const LevelSongInfo& song, BlockDifficulty difficult,
                                    const SongShape& shape,
                                    const std::array<double, kBlockTypeCount>& rideStart) {
    BlockLevelDescription d;
    d.song = song.id;
    d.songName = song.title;
    d.blockDifficulty = difficult;
    const int variant = static_cast<int>(song.id);

    auto entry = [](BlockType type) {
        BlockPartData e;
        e.blockType = type;
        return e;
    };
    const int archShare[] = {15, 25, 35};
    BlockPartData straight = entry(BlockType::NORMAL);
    straight.hasRandomness = true;
    straight.probability = 100 - archShare[static_cast<int>(difficult)];
    BlockPartData arch = entry(BlockType::ARCH);
    arch.hasRandomness = true;
    arch.probability = archShare[static_cast<int>(difficult)];
    // Timed so the ride itself (the loop's entry, the take-off) starts on the boundary; the
    // pieces in the order of their moments, so each is placed on the run as placed before it.
    auto timed = [&](const SetPiece& piece) {
        BlockPartData e = entry(piece.kind);
        e.hasSpecificTime = true;
        e.specificTime =
            static_cast<float>(piece.seconds - rideStart[static_cast<size_t>(piece.kind)]);
        return e;
    };
    d.blockPartsDatas = {straight, arch};
    std::vector<SetPiece> pieces = shape.setPieces;
    if (shape.climax.seconds > 0) pieces.push_back(shape.climax);
    std::sort(pieces.begin(), pieces.end(),
              [](const SetPiece& a, const SetPiece& b) { return a.seconds < b.seconds; });
    for (const SetPiece& piece : pieces) {
        BlockPartData e = timed(piece);
        // The climax adds its block; the others take the place of a straight one.
        e.forceToAppear = piece.kind == shape.climax.kind && piece.seconds == shape.climax.seconds;
        d.blockPartsDatas.push_back(e);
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
    const Looks& looks = byDifficulty[static_cast<int>(difficult)][variant % 2];
    d.waterMaterials = looks.water;
    d.skyMaterials = looks.sky;
    d.fogColors = looks.fog;
    const char* slides[][2] = {{"slide_sunny", "slide_coral"},
                               {"slide_candy", "slide_sunny"},
                               {"slide_jungle", "slide_coral"},
                               {"slide_coral", "slide_candy"},
                               {"slide_neon", "slide_candy"}};
    const auto& slide = slides[(variant + static_cast<int>(difficult)) % 5];
    d.slideMaterials = {slide[0], slide[1]};
    if (difficult == BlockDifficulty::HARD) d.slideMaterials.push_back("slide_lava");

    d.timesToFlyingObjectsAppearInLevel =
        1 + static_cast<int>(difficult) + (song.seconds > 130.f ? 1 : 0);
    return d;
}
