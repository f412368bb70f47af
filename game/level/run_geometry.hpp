#pragma once
// The distances and speeds a run is ridden with. The player, the riders, the block and item
// templates and the run's timeline all read them from here: where a coin must lie to be taken
// on a beat follows from exactly these figures, so they may never drift apart.

namespace run_geometry {

// The player's forward speed in every run once its blocks are ready (all difficulties; harder
// ones speed the whole game up by their time scale, and the song's pitch with it, so a second
// of game time is always a second of the song).
inline constexpr float kRunSpeed = 230.f;
// The spawner's distance from one block to the next; after a long block 3 x this - 3.
inline constexpr float kBlockOffSet = 300.f;
inline constexpr float LongBlockSpacing(float offSet) {
    return 3.f * offSet - 3.f;
}
// The single loop's rider carries the player along z at this speed on every difficulty.
inline constexpr float kLoopRiderSpeed = 180.f;
// The player's normal uniform scale, and its trigger sphere in its own units: a trigger volume
// is entered when its near face comes within kTriggerReach of the player's origin.
inline constexpr float kPlayerScale = 4.5f;
inline constexpr float kPlayerTriggerRadius = 1.f;
inline constexpr float kTriggerReach = kPlayerTriggerRadius * kPlayerScale;
// The pickup cast: a sphere of this radius swept to this far ahead of the player, against item
// spheres of kItemRadius. An item straight ahead is touched once its centre is kItemLead ahead
// of the player's origin; one lane over (6 units) is out of reach.
inline constexpr float kPickUpRadius = 2.f;
inline constexpr float kPickUpReach = 1.f;
inline constexpr float kItemRadius = 3.f;
inline constexpr float kItemLead = kPickUpReach + kPickUpRadius + kItemRadius;
// Where a coin lies for its pickup to come on a moment of the song: the pickup happens on the
// first frame the player comes within kItemLead of it, so a coin laid that far ahead is taken
// up to a frame after its moment. Half a frame's travel closer (at 60 frames a second) centres
// the pickup on the moment instead.
inline constexpr float kBeatItemLead = kItemLead - 0.5f * kRunSpeed / 60.f;
// After a loop the player glides back to the middle of the slide for this long.
inline constexpr float kGlideBackSeconds = 0.6f;

}  // namespace run_geometry
