/*
 * Derives the normal and hard item grids of a song from its easy ones. Init rebuilds the pointer
 * lists, copies the easy grids over the other two sets and joins the copies into one array in
 * travel order. From that array come three maps of the same size: lines kept free, a corridor
 * between coins, and proposed obstacles. FinalMixArrays combines them once per difficulty, and
 * WriteWholeLevel cuts each result back into grids. The joined array is taken before anything is
 * written back, so the normal result does not feed into the hard one.
 */
#include "game/level/level_song_items_config.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.hpp"

namespace {

// The derivation counts five lanes whatever the array's width.
constexpr int kEmptyLineLanes = 5;
// Gaps of at most this many lines between items count as occupied (end - start <= 6).
constexpr int kShortGapSpan = 6;
// Lines 0 to 9 of a level are always free: the first block and most of the second.
constexpr int kProtectedOpeningLines = 10;

// Single precision with double-precision transcendental functions, the way the game's float
// maths has always behaved; the corridor's lanes depend on it at the rounding edges.
float Acos(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// Unsigned angle in degrees between (1, 0) and the normalised direction.
float AngleFromRight(float dx, float dy) {
    float magnitude = Sqrt(dx * dx + dy * dy);
    float nx = 0.f, ny = 0.f;
    // A zero direction stays (0, 0) and leaves through the denominator check with angle 0, so
    // nothing is divided by zero.
    if (magnitude > 1e-5f) {
        nx = dx / magnitude;
        ny = dy / magnitude;
    }
    float denominator = Sqrt(1.f * (nx * nx + ny * ny));
    if (denominator < 1e-15f) return 0.f;
    // Rounding could push the quotient just past 1, where acos gives NaN. The sign of dy is lost:
    // (2, -4) and (2, 4) both give about 63.4 degrees.
    float dot = std::clamp(nx / denominator, -1.f, 1.f);
    return Acos(dot) * 57.29578f;
}

// Lanes beyond an edge fold back onto the edge lane, so the corridor narrows there. The line is
// not clamped; the caller must pass a valid one.
void MarkPath(ItemGrid& path, int lane, int line) {
    path.Set(std::clamp(lane, 0, path.Lanes() - 1), line, 1);
}

}  // namespace

LevelSongItemsConfig::LevelSongItemsConfig(int grids) {
    for (auto* list : {&slides, &slidesNormal, &slidesHard})
        list->assign(static_cast<size_t>(std::max(grids, 0)), ItemGrid::Section());
}

// The pointers lead into the vector's own elements, so adding or removing grids afterwards can
// leave them dangling until the list is rebuilt.
std::vector<ItemGrid*> LevelSongItemsConfig::ListOf(std::vector<ItemGrid>& grids) {
    std::vector<ItemGrid*> list;
    list.reserve(grids.size());
    for (auto& grid : grids) list.push_back(&grid);
    return list;
}

void LevelSongItemsConfig::Init() {
    FillAll();
}

// The order matters: the last step reads the hard list, which must hold fresh easy copies, or it
// would build on previously derived obstacles.
void LevelSongItemsConfig::FillAll() {
    FillAllEasySlides();
    FillAllNormalSlides();
    FillAllHardSlides();
    FillOtherDifficultySlides();
}

void LevelSongItemsConfig::FillAllEasySlides() {
    allSlidesEasy = ListOf(slides);
}

void LevelSongItemsConfig::FillAllNormalSlides() {
    allSlidesNormal = ListOf(slidesNormal);
    CopyEasyInto(allSlidesNormal);
}

void LevelSongItemsConfig::FillAllHardSlides() {
    allSlidesHard = ListOf(slidesHard);
    CopyEasyInto(allSlidesHard);
}

// Pairs grids by index and stops at the shorter list, so a target without an easy counterpart
// keeps what it held.
void LevelSongItemsConfig::CopyEasyInto(std::vector<ItemGrid*>& targets) {
    for (size_t i = 0; i < targets.size() && i < slides.size(); ++i) *targets[i] = slides[i];
}

void LevelSongItemsConfig::FillOtherDifficultySlides() {
    // The hard grids hold copies of the easy grids at this point.
    ItemGrid arrayLevel = FromListToArray(allSlidesHard);
    ItemGrid arrayLines = MappedArrayLevelByEmptyLines(GetEmptyLinesFromLevel(arrayLevel));
    ItemGrid obstaclesArray = ArrayLevelWithNewObstacles(arrayLevel);

    ItemGrid normal =
        FinalMixArrays(arrayLines, MappedLevelArrayWithOpenPath(arrayLevel, true), obstaclesArray);
    WriteWholeLevel(normal, allSlidesNormal);

    ItemGrid hard =
        FinalMixArrays(arrayLines, MappedLevelArrayWithOpenPath(arrayLevel, false), obstaclesArray);
    WriteWholeLevel(hard, allSlidesHard);
}

void LevelSongItemsConfig::WriteWholeLevel(const ItemGrid& wholeLevel,
                                           std::vector<ItemGrid*>& targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        ItemGrid& grid = *targets[i];
        const int lines = grid.Lines();
        for (int j = 0; j < lines; ++j) {
            const int wholeLine = static_cast<int>(i + 1) * lines - 1 - j;
            for (int k = 0; k < grid.Lanes(); ++k)
                if (wholeLevel.Contains(k, wholeLine)) grid.Set(k, j, wholeLevel.At(k, wholeLine));
        }
    }
}

namespace {

// The first grid sets the lanes and the lines per section for the whole array, so the grids are
// expected to share one size. A later null entry leaves its section unwritten.
template <class GridPointer>
ItemGrid WholeLevelOf(const std::vector<GridPointer>& arraysList) {
    // The derivation has no level to work on without a first grid.
    if (arraysList.empty() || arraysList.front() == nullptr) return ItemGrid();
    const int lanes = arraysList.front()->Lanes();
    const int lines = arraysList.front()->Lines();
    const int n = static_cast<int>(arraysList.size());
    ItemGrid result(lanes, n * lines);
    for (int i = 0; i < n; ++i) {
        const ItemGrid* grid = arraysList[static_cast<size_t>(i)];
        if (grid == nullptr) continue;
        for (int j = grid->Lines() - 1; j >= 0; --j) {
            const int line = (i + 1) * lines - 1 - j;
            for (int k = 0; k < grid->Lanes(); ++k)
                if (result.Contains(k, line)) result.Set(k, line, grid->At(k, j));
        }
    }
    return result;
}

}  // namespace

ItemGrid LevelSongItemsConfig::FromListToArray(const std::vector<ItemGrid*>& arraysList) {
    return WholeLevelOf(arraysList);
}

ItemGrid LevelSongItemsConfig::FromListToArray(const std::vector<const ItemGrid*>& arraysList) {
    return WholeLevelOf(arraysList);
}

// Also applied to the 0/1 map from GetEmptyLinesFromLevel, so ItemCell::NONE has to be 0 for an
// empty line to be recognised there too.
bool LevelSongItemsConfig::ItIsAnEmptyLine(int rowIndex, const ItemGrid& arrayLevel) {
    int emptyLanes = 0;
    for (int lane = 0; lane < arrayLevel.Lanes(); ++lane)
        if (arrayLevel.At(lane, rowIndex) == ItemCell::NONE) ++emptyLanes;
    return emptyLanes == kEmptyLineLanes;
}

bool LevelSongItemsConfig::ThereIsACoinInTheLine(int rowIndex, const ItemGrid& arrayLevel) {
    for (int lane = 0; lane < arrayLevel.Lanes(); ++lane)
        if (arrayLevel.At(lane, rowIndex) == ItemCell::COLLECTABLE) return true;
    return false;
}

CellPosition LevelSongItemsConfig::GetCoinInLinePosition(int rowIndex, const ItemGrid& arrayLevel) {
    // Five lanes at most; kept on the stack so the derivation does not allocate per line.
    std::array<int, 16> coinLanes{};
    int count = 0;
    for (int lane = 0; lane < arrayLevel.Lanes() && count < static_cast<int>(coinLanes.size());
         ++lane)
        if (arrayLevel.At(lane, rowIndex) == ItemCell::COLLECTABLE) coinLanes[count++] = lane;
    // Relies on Range leaving out its upper bound, since pick indexes the lanes found. Without a
    // coin the result is lane 0, indistinguishable from a coin there, so the corridor code checks
    // the line first.
    const int pick = engine::Random::Range(0, count);
    return {count > 0 ? coinLanes[static_cast<size_t>(pick)] : 0, rowIndex};
}

ItemGrid LevelSongItemsConfig::GetEmptyLinesFromLevel(const ItemGrid& levelArray) {
    ItemGrid result(levelArray.Lanes(), levelArray.Lines());
    for (int line = 0; line < levelArray.Lines(); ++line) {
        const int32_t value = ItIsAnEmptyLine(line, levelArray) ? 0 : 1;
        for (int lane = 0; lane < levelArray.Lanes(); ++lane) result.Set(lane, line, value);
    }
    return result;
}

// The meaning of 1 flips between input and result: in the input it marks a line that holds items,
// in the result a cell where no obstacle may stay.
ItemGrid LevelSongItemsConfig::MappedArrayLevelByEmptyLines(const ItemGrid& mappedEmptyLinesArray) {
    ItemGrid result = mappedEmptyLinesArray;
    const int lines = result.Lines();
    const int lanes = result.Lanes();

    // Short gaps between items count as occupied. A run that reaches the last line is never
    // closed, so the empty end of the song is handled by the pass below.
    bool inRun = false;
    int runStart = 0;
    for (int line = 0; line < lines; ++line) {
        const bool empty = ItIsAnEmptyLine(line, mappedEmptyLinesArray);
        if (empty && !inRun) {
            inRun = true;
            runStart = line;
        } else if (!empty && inRun) {
            inRun = false;
            const int runEnd = line - 1;
            if (runEnd - runStart <= kShortGapSpan)
                for (int l = runStart; l <= runEnd; ++l)
                    for (int lane = 0; lane < kEmptyLineLanes && lane < lanes; ++lane)
                        result.Set(lane, l, 1);
        }
    }

    // Invert: long gaps, the opening and the empty end become protected.
    bool seen = false;
    for (int line = lines - 1; line >= 0; --line) {
        bool marked = false;
        for (int lane = 0; lane < lanes; ++lane)
            if (result.At(lane, line) == 1) marked = true;
        seen = seen || marked;
        for (int lane = 0; lane < lanes; ++lane) {
            int32_t value = result.At(lane, line) != 1 ? 1 : 0;
            if (line < kProtectedOpeningLines) value = 1;
            if (!seen) value = 1;
            result.Set(lane, line, value);
        }
    }
    return result;
}

ItemGrid LevelSongItemsConfig::ArrayLevelWithNewObstacles(const ItemGrid& slide) {
    // Neighbours are read from the input, not from this result, so obstacles added here do not
    // influence other cells and the scan direction makes no difference.
    ItemGrid result(slide.Lanes(), slide.Lines());
    const int lastLane = slide.Lanes() - 1;
    const int lastLine = slide.Lines() - 1;
    for (int line = lastLine; line >= 0; --line) {
        for (int lane = 0; lane <= lastLane; ++lane) {
            const int32_t value = slide.At(lane, line);
            if (value != ItemCell::NONE) {
                result.Set(lane, line, value);
                continue;
            }
            bool sheltered = false;
            for (int dl = -1; dl <= 1 && !sheltered; ++dl) {
                for (int dk = -1; dk <= 1; ++dk) {
                    if (dl == 0 && dk == 0) continue;
                    // At an edge the clamp lands on another neighbour or on the cell itself, which
                    // is free here, so it can neither leave the grid nor add false shelter.
                    const int32_t neighbour = slide.At(std::clamp(lane + dk, 0, lastLane),
                                                       std::clamp(line + dl, 0, lastLine));
                    // Authored obstacles give no shelter, while any other item does; a free cell
                    // whose only neighbours are obstacles becomes one too.
                    if (neighbour != ItemCell::NONE && neighbour != ItemCell::DAMAGING) {
                        sheltered = true;
                        break;
                    }
                }
            }
            result.Set(lane, line, sheltered ? ItemCell::NONE : ItemCell::DAMAGING);
        }
    }
    return result;
}

ItemGrid LevelSongItemsConfig::MappedLevelArrayWithOpenPath(const ItemGrid& arrayLevel,
                                                            bool isNormalDifficulty) {
    ItemGrid path(arrayLevel.Lanes(), arrayLevel.Lines());
    for (int line = 0; line < arrayLevel.Lines(); ++line)
        for (int lane = 0; lane < arrayLevel.Lanes(); ++lane)
            if (arrayLevel.At(lane, line) == ItemCell::COLLECTABLE) path.Set(lane, line, 1);

    // Line 0 never takes part in the corridor.
    std::vector<CellPosition> picked;
    picked.reserve(static_cast<size_t>(arrayLevel.Lines()));
    for (int line = arrayLevel.Lines() - 1; line >= 1; --line)
        if (ThereIsACoinInTheLine(line, arrayLevel))
            picked.push_back(GetCoinInLinePosition(line, arrayLevel));
    if (picked.size() < 2) return path;

    const float maxLane = static_cast<float>(arrayLevel.Lanes() - 1);
    const float maxLine = static_cast<float>(arrayLevel.Lines() - 1);
    for (size_t p = 0; p + 1 < picked.size(); ++p) {
        const CellPosition a = picked[p];
        const CellPosition b = picked[p + 1];
        // The picked lines strictly fall, so dy is at least 1 and the division by it below is
        // defined.
        const int dy = a.line - b.line;
        const float dx = static_cast<float>(b.lane - a.lane);
        const float dLine = static_cast<float>(b.line - a.line);
        const float magnitude = Sqrt(dx * dx + dLine * dLine);
        const float angle = AngleFromRight(dx, dLine);
        const float cosAngle = Cos(angle * 0.017453292f);
        const float sinAngle = Sin(angle * 0.017453292f);
        for (int i = 0; i < dy; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(dy);
            const int e = static_cast<int>(std::floor(
                std::clamp(static_cast<float>(a.lane) + t * magnitude * cosAngle, 0.f, maxLane)));
            const int r = static_cast<int>(std::floor(
                std::clamp(static_cast<float>(a.line) - t * magnitude * sinAngle, 0.f, maxLine)));
            MarkPath(path, e - 1, r);
            MarkPath(path, e, r);
            MarkPath(path, e + 1, r);
            if (isNormalDifficulty) {
                MarkPath(path, e - 2, r);
                MarkPath(path, e + 2, r);
            }
        }
    }
    return path;
}

ItemGrid LevelSongItemsConfig::FinalMixArrays(const ItemGrid& arrayLines, const ItemGrid& arrayPath,
                                              const ItemGrid& obstaclesArray) {
    ItemGrid result(obstaclesArray.Lanes(), obstaclesArray.Lines());
    for (int line = 0; line < obstaclesArray.Lines(); ++line) {
        for (int lane = 0; lane < obstaclesArray.Lanes(); ++lane) {
            const bool sheltered =
                (arrayLines.Contains(lane, line) && arrayLines.At(lane, line) == 1) ||
                (arrayPath.Contains(lane, line) && arrayPath.At(lane, line) == 1);
            const int32_t proposal = obstaclesArray.At(lane, line);
            // Authored obstacles arrive as DAMAGING just like the added ones, so those in the
            // corridor or on protected lines are removed as well. Coins and other items pass
            // through whatever the two maps say.
            if (proposal == ItemCell::DAMAGING)
                result.Set(lane, line, sheltered ? ItemCell::NONE : ItemCell::DAMAGING);
            else
                result.Set(lane, line, proposal);
        }
    }
    return result;
}
