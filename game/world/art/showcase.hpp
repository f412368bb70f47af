#pragma once
// Two scenes made only of our art: a main-menu-like canvas and a run-like stretch of slide
// (4 blocks, 120 items, sky, character). What the render tests, the screenshot test and the
// render benchmark draw, and a quick way to look at the art.

namespace engine {
class Canvas;
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace art {

struct MenuShowcase {
    engine::Canvas* canvas = nullptr;
    engine::Text* title = nullptr;
};
// A title, a coin counter, big buttons, a settings row with switches, a song list and a bar.
MenuShowcase BuildMenuShowcase();

struct RunShowcase {
    engine::Camera* camera = nullptr;
    int blocks = 0;
    int items = 0;
    engine::GameObject* jelbo = nullptr;  // "Player", dressed as in a run
};
// A camera behind and above the character, four slide blocks with their water, 120 coins,
// obstacles and power-ups on the lanes, a sky, fog, a bent world, Jelbo on its float and a
// splash of particles.
RunShowcase BuildRunShowcase();

}  // namespace art
