#pragma once
// The combo badge of a run: a canvas "ComboCanvas" with the badge "ComboBadge" ("x", three digit
// places and the grade word) that pops up on each coin and fades away, and the three bursts
// around the character. Nothing on it catches the pointer, so a drag that starts over the badge
// still steers and still opens the start gate.

namespace engine {
class GameObject;
}
class Combo;

namespace world {

inline constexpr int kComboDigitPlaces = 3;

// `burstParent` carries the bursts (the player object); may be null.
Combo* BuildComboBadge(engine::GameObject* burstParent);

}  // namespace world
