#pragma once
// The states and triggers of Jelbo's three animators. The world builder authors the animations
// under these names and the player fires and plays them, so neither can drift from the other.

#include <string_view>

namespace jelbo_animator {

// The animated parent: standing, the jump over a gap and the dive into the pool.
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kJumpTrigger = "Jump";
inline constexpr std::string_view kJumpState = "Jelbo_jump";
inline constexpr std::string_view kJumpPoolTrigger = "JumpPool";
inline constexpr std::string_view kPoolDiveState = "Jelbo_jump_Piscina";
// After the dive Jelbo bobs on the water until the run ends.
inline constexpr std::string_view kPoolFloatState = "Jelbo_Pool_Float";

// The float: the tumble of a hit and the flip every second block.
inline constexpr std::string_view kDeadTrigger = "Dead";
inline constexpr std::string_view kDeadState = "Jelbo_Dead";
inline constexpr std::string_view kUpsideTrigger = "Upside";
inline constexpr std::string_view kUpsideState = "Float_Upside";
inline constexpr std::string_view kDownsideTrigger = "Downside";
inline constexpr std::string_view kDownsideState = "Float_Downside";

// The lower body: the jolt of a coin (a bigger one while powered up) and the cheer in the pool.
inline constexpr std::string_view kShockState = "Jelbo_Shock";
inline constexpr std::string_view kShockPoweredState = "Jelbo_Shock_2";
inline constexpr std::string_view kHappyState = "Jelbo_Happy";

}  // namespace jelbo_animator
