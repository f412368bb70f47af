#pragma once
// The run's dressing catalogues for the float and the accessory. Until the customisation screen
// brings the full catalogues these hold the starter items: one red float and "no accessory".

#include "game/content/jelbo_dressing.hpp"

namespace world {

const Rivulon::Configs::JelboDressingScriptable& FloatCatalogue();
const Rivulon::Configs::JelboDressingScriptable& AccessoryCatalogue();

}  // namespace world
