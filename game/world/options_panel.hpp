#pragma once
// The settings panel every menu opens: one object for the whole app (the first made survives
// scene unloads; later copies remove themselves).

#include "engine/core/game_object.hpp"

namespace world {

// A root canvas "Options" holding the hidden panel; Options::Open and Options::Close slide it in
// and out.
engine::GameObject* MakeOptionsPanel();

}  // namespace world
