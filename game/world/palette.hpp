#pragma once
// The colours of our screens, so every scene speaks the same look.

#include "engine/render/material.hpp"

namespace world::palette {

inline constexpr engine::Color Deep{0.05f, 0.23f, 0.42f, 1};      // deep pool blue
inline constexpr engine::Color Water{0.13f, 0.62f, 0.86f, 1};     // slide water
inline constexpr engine::Color Foam{0.88f, 0.97f, 1.f, 1};        // light text on water
inline constexpr engine::Color Sun{1.f, 0.8f, 0.22f, 1};          // coins, highlights
inline constexpr engine::Color Coral{1.f, 0.45f, 0.42f, 1};       // the accept button
inline constexpr engine::Color Ink{0.1f, 0.15f, 0.26f, 1};        // dark text
inline constexpr engine::Color Card{1.f, 1.f, 1.f, 1.f};           // panels
inline constexpr engine::Color Shade{0.02f, 0.08f, 0.16f, 0.55f}; // behind modal panels

}  // namespace world::palette
