#pragma once
// Where the parts of a block design may lie, derived from the design itself. A number the JSON
// reader lets through can still be absurd, and then a run goes wrong far from the file: a
// trigger volume at 1e30 or one the rider passes beside is never entered, so its block is never
// recycled and the run never ends; an "items" holder below the slide drops every coin on it out
// of the player's reach. The content loader refuses such a design with one line naming the
// field, and the designer tool checks every design with the same rules.
//
// A block's room: along the slide its own stretch, from 0 to its `length` (the next block
// begins where it ends); aside, above and below the slide's start, as far as the block is long.
// A loop swings aside and rises about as far as it runs, a jump's arc and the pool's basin much
// less, so anything further out is a slip of the keyboard, not a design.

#include <optional>
#include <string>

#include "game/content/block_designs_file.hpp"

namespace content {

struct DesignFieldProblem {
    std::string field;  // as the file writes it: "triggers[2].size[1]"
    std::string reason;
};

// The first part of the design, in the order the file lays them out, that lies outside its
// block's room or cannot work where it lies; none when every part can.
std::optional<DesignFieldProblem> BlockGeometryProblem(const BlockDesignDescription& d);

}  // namespace content
