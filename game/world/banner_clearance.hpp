#pragma once
// How far above the screen's bottom edge (canvas units) the menus' bottom controls begin, so a
// banner never covers them: the tallest banner is 90 screen points, 180 canvas units on the
// 540 x 960 window, and the controls keep a little air above it. Only the run's HUD lifts its
// bar by the banner's real height instead.

namespace world {

inline constexpr float kBannerClearance = 210.f;

}  // namespace world
