#pragma once
// The four dressing catalogues the game dresses Jelbo from, made from the authored files in
// content/dressing (their look names turned into our painted textures, materials and accessory
// models). Until the content is loaded they hold the starter items only (red shoes, blue pants,
// the red float and no accessory), so a character built without content still dresses.

#include "game/content/dressing_file.hpp"
#include "game/content/jelbo_dressing.hpp"

namespace engine {
class Material;
}

namespace world {

// The names our art knows, for checking the files.
content::DressingLookNames DressingLookNames();
// Replaces the catalogues with the loaded files.
void SetDressingCatalogues(const content::DressingDescription& description);

const Floatwell::Configs::JelboDressingScriptable& ShoesCatalogue();
const Floatwell::Configs::JelboDressingScriptable& PantsCatalogue();
const Floatwell::Configs::JelboDressingScriptable& FloatCatalogue();
const Floatwell::Configs::JelboDressingScriptable& AccessoryCatalogue();

// Entry `index` of a catalogue, or entry 0 with a warning naming `what` when the stored index
// lies outside it; null for an empty catalogue.
const Floatwell::Configs::DressInfo* WornEntry(const Floatwell::Configs::JelboDressingScriptable& c,
                                               int index, const char* what);

// Gives the body material the stored shoes and pants (SHOES_PART_INDEX, PANTS_PART_INDEX), so
// every character wears them from the first run on, whether or not the customisation screen
// was opened.
void WearStoredClothes(engine::Material& body);

}  // namespace world
