#pragma once
// The game's colours, for the art and the screens alike: bright, warm, summer-pool.

#include "engine/render/material.hpp"

namespace art::palette {

using engine::Color;

inline constexpr Color kGold{1.00f, 0.78f, 0.18f, 1.f};
inline constexpr Color kGoldLight{1.00f, 0.93f, 0.55f, 1.f};
inline constexpr Color kGoldDark{0.86f, 0.52f, 0.08f, 1.f};
inline constexpr Color kVideo{1.00f, 0.42f, 0.42f, 1.f};
inline constexpr Color kVideoDark{0.85f, 0.22f, 0.34f, 1.f};
inline constexpr Color kGreen{0.36f, 0.82f, 0.38f, 1.f};
inline constexpr Color kOrange{1.00f, 0.60f, 0.20f, 1.f};
inline constexpr Color kBlue{0.22f, 0.62f, 0.98f, 1.f};
inline constexpr Color kPink{0.98f, 0.45f, 0.70f, 1.f};
inline constexpr Color kYellow{1.00f, 0.83f, 0.25f, 1.f};
inline constexpr Color kRed{0.93f, 0.30f, 0.30f, 1.f};
inline constexpr Color kGrey{0.66f, 0.69f, 0.74f, 1.f};
inline constexpr Color kPanelBlue{0.16f, 0.42f, 0.78f, 1.f};
inline constexpr Color kInk{0.16f, 0.18f, 0.26f, 1.f};
inline constexpr Color kPoolDeep{0.05f, 0.45f, 0.70f, 1.f};
inline constexpr Color kPoolLight{0.45f, 0.88f, 0.95f, 1.f};

// The screens: menus, loading and boot screens, panels.
inline constexpr Color kDeep{0.05f, 0.23f, 0.42f, 1.f};     // deep pool blue
inline constexpr Color kWater{0.13f, 0.62f, 0.86f, 1.f};    // slide water
inline constexpr Color kFoam{0.88f, 0.97f, 1.f, 1.f};       // light text on water
inline constexpr Color kSun{1.f, 0.8f, 0.22f, 1.f};         // coins, highlights
inline constexpr Color kCoral{1.f, 0.45f, 0.42f, 1.f};      // the accept button
inline constexpr Color kCard{1.f, 1.f, 1.f, 1.f};           // panels
inline constexpr Color kShade{0.02f, 0.08f, 0.16f, 0.55f};  // behind modal panels

}  // namespace art::palette
