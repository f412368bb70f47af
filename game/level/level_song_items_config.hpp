#pragma once
// The item grids of one song: thirty easy section grids authored by a designer, and the normal
// (MEDIUM) and hard grids derived from them at start-up. The derivation lays the whole song out
// as one long array, protects the opening and long empty stretches, turns every free cell that
// touches no coin into an obstacle and cuts a corridor from coin to coin (five lanes wide on
// normal, three on hard), so the player can always follow the coins.

#include <vector>

#include "game/level/item_grid.hpp"
#include "game/level/song_beats.hpp"

class LevelSongItemsConfig {
public:
    // `grids` empty grids of each difficulty.
    explicit LevelSongItemsConfig(int grids = kSectionsPerSong);
    // The lists point at the grids below, so a config is never copied or moved.
    LevelSongItemsConfig(const LevelSongItemsConfig&) = delete;
    LevelSongItemsConfig& operator=(const LevelSongItemsConfig&) = delete;

    // Entry 0 is grid number 1 (slide1, slide1Normal, slide1Hard). Thirty for a level laid
    // out in lines; as many as its song's rows need for one laid out on the beat.
    std::vector<ItemGrid> slides;
    std::vector<ItemGrid> slidesNormal;
    std::vector<ItemGrid> slidesHard;

    // How the grids' rows are laid on the slide, and for the beat placement when each row comes.
    ItemPlacement placement = ItemPlacement::Lines;
    SongBeats beats;

    // The grids of one difficulty in number order; the same grid objects as above.
    std::vector<ItemGrid*> allSlidesEasy;
    std::vector<ItemGrid*> allSlidesNormal;
    std::vector<ItemGrid*> allSlidesHard;

    // Fills the three lists and derives the normal and hard grids from the easy ones. Each call
    // starts again from the easy grids; only the random corridor choices differ.
    void Init();
    void FillAll();
    void FillAllEasySlides();
    void FillAllNormalSlides();
    void FillAllHardSlides();
    void FillOtherDifficultySlides();

    ItemGrid GetWholeLevelEasyArray() const { return FromListToArray(allSlidesEasy); }
    ItemGrid GetWholeLevelNormalArray() const { return FromListToArray(allSlidesNormal); }
    ItemGrid GetWholeLevelHardArray() const { return FromListToArray(allSlidesHard); }

    // Every array result is a new array; no input is changed. Lines of a whole-level array are
    // counted in travel order: line 0 is line 17 of the first section.
    static ItemGrid FromListToArray(const std::vector<ItemGrid*>& arraysList);
    static ItemGrid FromListToArray(const std::vector<const ItemGrid*>& arraysList);
    static bool ItIsAnEmptyLine(int rowIndex, const ItemGrid& arrayLevel);
    static bool ThereIsACoinInTheLine(int rowIndex, const ItemGrid& arrayLevel);
    // One of the line's coins, chosen at random; the line must hold a coin.
    static CellPosition GetCoinInLinePosition(int rowIndex, const ItemGrid& arrayLevel);
    static ItemGrid GetEmptyLinesFromLevel(const ItemGrid& levelArray);
    static ItemGrid MappedArrayLevelByEmptyLines(const ItemGrid& mappedEmptyLinesArray);
    static ItemGrid ArrayLevelWithNewObstacles(const ItemGrid& slide);
    static ItemGrid MappedLevelArrayWithOpenPath(const ItemGrid& arrayLevel,
                                                 bool isNormalDifficulty);
    static ItemGrid FinalMixArrays(const ItemGrid& arrayLines, const ItemGrid& arrayPath,
                                   const ItemGrid& obstaclesArray);

private:
    static std::vector<ItemGrid*> ListOf(std::vector<ItemGrid>& grids);
    void CopyEasyInto(std::vector<ItemGrid*>& targets);
    void WriteWholeLevel(const ItemGrid& wholeLevel, std::vector<ItemGrid*>& targets);
};
