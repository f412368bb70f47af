#pragma once
// A two-dimensional array of item cells indexed [lane, line]: a section grid (5 lanes x 18 lines)
// or a whole level laid end to end (5 lanes x 540 lines). Cell values are those of BlockItemType.

#include <cstddef>
#include <cstdint>
#include <vector>

// The cell values of a grid (the values of BlockItemType).
namespace ItemCell {
inline constexpr int32_t NONE = 0;
inline constexpr int32_t COLLECTABLE = 1;
inline constexpr int32_t DAMAGING = 2;
inline constexpr int32_t POWER_UP = 3;
}  // namespace ItemCell

inline constexpr int kSectionLanes = 5;
inline constexpr int kSectionLines = 18;
inline constexpr int kSectionsPerSong = 30;
// Lines one block lays out; three blocks share a section grid.
inline constexpr int kLinesPerBlock = 6;

struct CellPosition {
    int lane = 0;
    int line = 0;
    bool operator==(const CellPosition&) const = default;
};

class ItemGrid {
public:
    ItemGrid() = default;
    // All cells 0.
    ItemGrid(int lanes, int lines);

    static ItemGrid Section() { return ItemGrid(kSectionLanes, kSectionLines); }

    int Lanes() const { return lanes_; }
    int Lines() const { return lines_; }
    bool Contains(int lane, int line) const {
        return lane >= 0 && lane < lanes_ && line >= 0 && line < lines_;
    }
    bool SameShape(const ItemGrid& other) const {
        return lanes_ == other.lanes_ && lines_ == other.lines_;
    }

    // The cell must lie inside the grid (see Contains).
    int32_t At(int lane, int line) const { return cells_[Index(lane, line)]; }
    void Set(int lane, int line, int32_t value) { cells_[Index(lane, line)] = value; }
    void Fill(int32_t value);

    bool operator==(const ItemGrid&) const = default;

private:
    size_t Index(int lane, int line) const {
        return static_cast<size_t>(lane) * static_cast<size_t>(lines_) + static_cast<size_t>(line);
    }

    int lanes_ = 0;
    int lines_ = 0;
    std::vector<int32_t> cells_;
};
