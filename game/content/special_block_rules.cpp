/*
 * Checks that an animated loop, vertical loop or jump can be ridden, by comparing its path points
 * and trigger positions along z. The helpers and SpecialBlockProblem share one convention: an
 * empty string means no problem, and other text is the reason to show. Checks run in a fixed order
 * and the first failure is returned, because later ones rely on what earlier ones proved, such as
 * a path that is not empty or a trigger that exists.
 */
#include "game/content/special_block_rules.hpp"

#include <fmt/format.h>

namespace content {
namespace {

// `first` must be met before `second` along the block.
std::string Order(const BlockDesignDescription& d, BlockTrigger first, BlockTrigger second) {
    const BlockTriggerDescription* a = d.Trigger(first);
    const BlockTriggerDescription* b = d.Trigger(second);
    if (!a) return fmt::format("has no \"{}\"", EnumName(first));
    if (!b) return fmt::format("has no \"{}\"", EnumName(second));
    // Equal positions fail too: triggers both at z 10 have no order in which they are met.
    if (a->at.z >= b->at.z)
        return fmt::format("\"{}\" must come before \"{}\"", EnumName(first), EnumName(second));
    return {};
}

// Needs a strict rise at every step, so z values 10, 20, 20 fail at point 2. A path of fewer than
// two points passes, which is why callers check the size first.
std::string PathRising(const BlockDesignDescription& d) {
    for (size_t i = 1; i < d.path.size(); ++i)
        if (d.path[i].z <= d.path[i - 1].z)
            return fmt::format("path point {} is not further along z than point {}", i, i - 1);
    return {};
}

// Compares neighbours only: a vertical loop may turn back along z or return to an earlier point,
// but no leg may have zero length.
std::string PathLegs(const BlockDesignDescription& d) {
    for (size_t i = 1; i < d.path.size(); ++i)
        if (d.path[i] == d.path[i - 1])
            return fmt::format("path point {} repeats point {}", i, i - 1);
    return {};
}

}  // namespace

std::string SpecialBlockProblem(const BlockDesignDescription& d) {
    if (!d.isAnimatedBlock) return {};
    switch (d.blockType) {
        case BlockType::LOOP_SINGLE: {
            if (d.path.size() < 2) return "a loop needs a \"Path\" of at least two points";
            if (auto p = PathRising(d); !p.empty()) return p;
            if (auto p = Order(d, BlockTrigger::ENTERING, BlockTrigger::ENTER_LOOP); !p.empty())
                return p;
            if (auto p = Order(d, BlockTrigger::ENTER_LOOP, BlockTrigger::EXIT_LOOP); !p.empty())
                return p;
            // Both loop triggers were found by the Order calls above, so these pointers are not
            // null. With a path from z 20 to 50, an enter trigger at 15 and an exit trigger at 50
            // pass, while an enter trigger at 20 fails.
            if (d.Trigger(BlockTrigger::ENTER_LOOP)->at.z >= d.path.front().z)
                return "\"EnterLoopTrigger\" must come before the first path point";
            if (d.Trigger(BlockTrigger::EXIT_LOOP)->at.z < d.path.back().z)
                return "\"ExitLoopTrigger\" must come after the last path point";
            return Order(d, BlockTrigger::EXIT_LOOP, BlockTrigger::END);
        }
        case BlockType::LOOP_VERTICAL: {
            if (d.path.size() < 2) return "a vertical loop needs a \"Path\" of at least two points";
            if (d.riderSpeed <= 0.f)
                return "a vertical loop needs its rider: a positive riderSpeed";
            if (auto p = PathLegs(d); !p.empty()) return p;
            if (auto p = Order(d, BlockTrigger::ENTERING, BlockTrigger::ENTER_VERTICAL_LOOP);
                !p.empty())
                return p;
            if (auto p =
                    Order(d, BlockTrigger::ENTER_VERTICAL_LOOP, BlockTrigger::EXIT_VERTICAL_LOOP);
                !p.empty())
                return p;
            // Unlike the plain loop, the exit here lies before the end of the path.
            if (d.Trigger(BlockTrigger::EXIT_VERTICAL_LOOP)->at.z >= d.path.back().z)
                return "\"ExitVerticalLoopTrigger\" must come before the last path point";
            return Order(d, BlockTrigger::EXIT_VERTICAL_LOOP, BlockTrigger::END);
        }
        case BlockType::JUMP: {
            if (auto p = Order(d, BlockTrigger::ENTERING, BlockTrigger::JUMP); !p.empty()) return p;
            if (auto p = Order(d, BlockTrigger::JUMP, BlockTrigger::END_JUMP); !p.empty()) return p;
            // A gapFrom of 0 or less means no gap to check. On a slide of length 60, a gap from 20
            // to 30 passes and one from 20 to 60 does not.
            if (d.gapFrom > 0.f && !(d.gapFrom < d.gapTo && d.gapTo < d.slideLength))
                return "the gap must lie inside the slide";
            return {};
        }
        default:
            return {};
    }
}

}  // namespace content
