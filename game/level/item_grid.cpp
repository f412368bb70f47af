/*
 * Builds grids and fills them; a negative size counts as zero and leaves no cells.
 */
#include "game/level/item_grid.hpp"

#include <algorithm>

ItemGrid::ItemGrid(int lanes, int lines)
    : lanes_(std::max(lanes, 0)),
      lines_(std::max(lines, 0)),
      cells_(static_cast<size_t>(lanes_) * static_cast<size_t>(lines_), ItemCell::NONE) {}

void ItemGrid::Fill(int32_t value) {
    std::fill(cells_.begin(), cells_.end(), value);
}
