#pragma once
// The run's HUD layout: what the game scene's builder adds for the overlay.

namespace engine {
class GameObject;
}
class GameUI;

namespace world {

// Builds the "GameUI" canvas with the start panel, the countdown, the top bar (score, coins,
// progress), the power-up buttons, the coin flash, the pause panel and the bottom bar, and the
// GameUI component wired to them.
GameUI* BuildGameHud();

}  // namespace world
