#pragma once
// One renderer per sound effect; sound_effects.cpp maps the ids onto them.

#include "tools/songsynth/sfx/sfx_canvas.hpp"

namespace songsynth::sfx {

// Menus and buttons.
StereoBuffer Click(uint64_t seed);
StereoBuffer Back(uint64_t seed);
StereoBuffer CantPurchase(uint64_t seed);
StereoBuffer ZoomIn(uint64_t seed);
StereoBuffer ZoomOut(uint64_t seed);
StereoBuffer Transition(uint64_t seed);
StereoBuffer Countdown(uint64_t seed);
StereoBuffer PanelShow(uint64_t seed);
StereoBuffer CalibrationClick(uint64_t seed);

// Coins, progress and rewards.
StereoBuffer PurchaseItem(uint64_t seed);
StereoBuffer PurchaseShop(uint64_t seed);
StereoBuffer CoinsUp(uint64_t seed);
StereoBuffer CoinsDown(uint64_t seed);
StereoBuffer CoinsReward(uint64_t seed);
StereoBuffer BarGoUp(uint64_t seed);
StereoBuffer BarMax(uint64_t seed);
StereoBuffer BarBlock(uint64_t seed);
StereoBuffer BarUnlock(uint64_t seed);
StereoBuffer LevelUp(uint64_t seed);
StereoBuffer Stars(uint64_t seed);
StereoBuffer RewardCoins(uint64_t seed);
StereoBuffer ShopCoins(uint64_t seed);

// The world of a run.
StereoBuffer Cheering(uint64_t seed);
StereoBuffer Puf(uint64_t seed);
StereoBuffer PoolSplash(uint64_t seed);
StereoBuffer Coin(uint64_t seed);
StereoBuffer PowerUp(uint64_t seed);
StereoBuffer Crash(uint64_t seed);

}  // namespace songsynth::sfx
