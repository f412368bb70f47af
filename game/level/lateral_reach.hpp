#pragma once
// How far either side of the slide's centre line the player steers, by default: the width the
// blocks must serve, so that nothing the player has to meet lies where it cannot go.

inline constexpr float kDefaultLateralDisplacement = 20.f;
