#pragma once
// How the player goes down the slide at this moment: one phase at a time, switched by the
// trigger volumes of the special blocks (and the pool's dive back off by the spawner). Whether
// the run is under way at all (the start gate, a hit, the end) is the controller's CanMove, not
// a phase: a hit in mid-air stops a player that is still Jumping.
//
// Each special phase begins and ends at the block's volumes:
//   Looping          "EnterLoopTrigger" .. "ExitLoopTrigger"
//   VerticalLooping  "EnterVerticalLoopTrigger" .. "ExitVerticalLoopTrigger"
//   Jumping          "JumpTrigger" on a jump block .. "EndJumpTrigger"
//   DivingIntoPool   "JumpTrigger" on the pool .. the spawner, 4 s later

#include <cstdint>

enum class PlayerPhase : uint8_t {
    Sliding,          // on the slide: forward, steered by the finger, taking what it touches
    Looping,          // a single loop's walker carries the player
    VerticalLooping,  // a vertical loop's walker carries it, the camera riding along
    Jumping,          // in the air over a jump block's gap: forward only
    DivingIntoPool,   // the jump into the pool that ends the run: forward only
};

// The loop walkers move the player: the controller keeps the clock and nothing else, so no
// steering, pickups or combo checks inside a loop.
constexpr bool IsRiddenByWalker(PlayerPhase phase) {
    return phase == PlayerPhase::Looping || phase == PlayerPhase::VerticalLooping;
}

// In the air the player flies on ahead but cannot be steered, and the camera follows the body.
constexpr bool IsAirborne(PlayerPhase phase) {
    return phase == PlayerPhase::Jumping || phase == PlayerPhase::DivingIntoPool;
}

// Off the plain slide: a special block has the player. The run clock counts these phases once
// more on every frame (see PlayerController::Update).
constexpr bool IsOnSpecialBlock(PlayerPhase phase) {
    return phase != PlayerPhase::Sliding;
}
