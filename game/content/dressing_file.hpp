#pragma once
// The four dressing catalogues as authored content (content/dressing/shoes.json, pants.json,
// floats.json, accessories.json). Each file is {"info": [item, ...]} in display order, an item
//
//   {"_id": "SHOES_2", "traductions": {"spanishText": ..., "russianText": ...},
//    "texture": "shoes_blue", "buyWithAds": false, "price": 150}
//
// with "texture" for shoes and pants, "material" for floats and "accesoryObj" (a model name,
// "" for none) for accessories. Looks are checked by name against what the game can paint, so
// a typo stops start-up naming the file and the field instead of dressing Jelbo in a stand-in.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/jelbo_dressing.hpp"

namespace content {

enum class DressingKind { SHOES = 0, PANTS = 1, FLOATS = 2, ACCESSORIES = 3 };
inline constexpr int kDressingKinds = 4;

struct DressingItemDescription {
    Floatwell::Configs::Traductions traductions;
    Floatwell::Configs::DressingID _id = Floatwell::Configs::DressingID::SHOES_1;
    std::string texture, material, accessoryObj;  // look names; empty when the kind has none
    bool buyWithAds = false;
    int price = 0;
};

using DressingDescription = std::array<std::vector<DressingItemDescription>, kDressingKinds>;

// Which look names exist (texture, float material, accessory model).
struct DressingLookNames {
    std::function<bool(std::string_view)> texture, material, model;
};

// The file name, the ids' prefix and the most items the save has flags for, per kind.
std::string_view DressingFileName(DressingKind kind);
std::string_view DressingIdPrefix(DressingKind kind);
int MaxDressingItems(DressingKind kind);
// The id of entry `index` of a kind (SHOES_1 for shoes entry 0).
Floatwell::Configs::DressingID DressingIdAt(DressingKind kind, int index);

// Reads one catalogue file; throws ContentError "FILE: field PATH: reason".
std::vector<DressingItemDescription> LoadDressingFile(const std::string& path, DressingKind kind,
                                                      const DressingLookNames& names);
// Reads the four files from `contentDir`/dressing.
DressingDescription LoadDressing(const std::string& contentDir, const DressingLookNames& names);

}  // namespace content
