#pragma once
// The scene manager's full-screen transition: a wave that covers the screen from above
// ("Transition_Enter") and uncovers it downwards ("Transition_Exit").

#include "engine/core/game_object.hpp"

namespace world {

// Made as the first child of the scene manager's object, where the manager looks for it.
engine::GameObject* MakeTransitionOverlay(engine::GameObject* manager);

}  // namespace world
