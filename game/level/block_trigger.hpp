#pragma once
// The trigger volumes a slide block carries, by the object names its design gives them. The
// design files, the block's ride along the slide, the player's dispatch and the bot all name
// them through this one list, so a volume the player reacts to is one the content may place.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_BLOCK_TRIGGERS(X)                       \
    X(ENTERING, 0, "EnteringTrigger")                     \
    X(MOVE, 1, "MoveTrigger")                             \
    X(END, 2, "EndTrigger")                               \
    X(ENTER_LOOP, 3, "EnterLoopTrigger")                  \
    X(EXIT_LOOP, 4, "ExitLoopTrigger")                    \
    X(JUMP, 5, "JumpTrigger")                             \
    X(END_JUMP, 6, "EndJumpTrigger")                      \
    X(ENTER_VERTICAL_LOOP, 7, "EnterVerticalLoopTrigger") \
    X(EXIT_VERTICAL_LOOP, 8, "ExitVerticalLoopTrigger")
FLOATWELL_SPELLED_ENUM(BlockTrigger, uint8_t, FLOATWELL_BLOCK_TRIGGERS)

#define FLOATWELL_COUNT_TRIGGER(name, value, text) +1
inline constexpr int kBlockTriggerCount = 0 FLOATWELL_BLOCK_TRIGGERS(FLOATWELL_COUNT_TRIGGER);
#undef FLOATWELL_COUNT_TRIGGER
