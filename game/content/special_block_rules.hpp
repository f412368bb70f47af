#pragma once
// What a long (animated) loop, vertical-loop or jump design must hold for the player's handlers
// to ride it: its path, its rider and its triggers in the order they are met. The content loader
// refuses a design that breaks one, and the designer tool checks every design with it.

#include <string>

#include "game/content/block_designs_file.hpp"

namespace content {

// The first problem of the design, or empty when it can be ridden.
std::string SpecialBlockProblem(const BlockDesignDescription& d);

}  // namespace content
