#pragma once
// The dressing catalogues: one per kind of dressing (shoes, pants, floats, accessories), pure
// data in display order. Readers index `info` with the worn index from the save.

#include <string>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"

// Each value matches the ownership flag of the same item in the save (SHOES_1_PURCHASED = 0 ...).
// clang-format off
#define FLOATWELL_DRESSING_IDS(X) \
    X(SHOES_1, 0, "SHOES_1") \
    X(SHOES_2, 1, "SHOES_2") \
    X(SHOES_3, 2, "SHOES_3") \
    X(SHOES_4, 3, "SHOES_4") \
    X(SHOES_5, 4, "SHOES_5") \
    X(SHOES_6, 5, "SHOES_6") \
    X(SHOES_7, 6, "SHOES_7") \
    X(SHOES_8, 7, "SHOES_8") \
    X(SHOES_9, 8, "SHOES_9") \
    X(SHOES_10, 9, "SHOES_10") \
    X(PANTS_1, 10, "PANTS_1") \
    X(PANTS_2, 11, "PANTS_2") \
    X(PANTS_3, 12, "PANTS_3") \
    X(PANTS_4, 13, "PANTS_4") \
    X(PANTS_5, 14, "PANTS_5") \
    X(PANTS_6, 15, "PANTS_6") \
    X(PANTS_7, 16, "PANTS_7") \
    X(PANTS_8, 17, "PANTS_8") \
    X(PANTS_9, 18, "PANTS_9") \
    X(PANTS_10, 19, "PANTS_10") \
    X(FLOAT_1, 20, "FLOAT_1") \
    X(FLOAT_2, 21, "FLOAT_2") \
    X(FLOAT_3, 22, "FLOAT_3") \
    X(FLOAT_4, 23, "FLOAT_4") \
    X(FLOAT_5, 24, "FLOAT_5") \
    X(FLOAT_6, 25, "FLOAT_6") \
    X(FLOAT_7, 26, "FLOAT_7") \
    X(FLOAT_8, 27, "FLOAT_8") \
    X(FLOAT_9, 28, "FLOAT_9") \
    X(FLOAT_10, 29, "FLOAT_10") \
    X(ACCESSORY_1, 30, "ACCESORY_1") \
    X(ACCESSORY_2, 31, "ACCESORY_2") \
    X(ACCESSORY_3, 32, "ACCESORY_3") \
    X(ACCESSORY_4, 33, "ACCESORY_4") \
    X(ACCESSORY_5, 34, "ACCESORY_5") \
    X(ACCESSORY_6, 35, "ACCESORY_6") \
    X(ACCESSORY_7, 36, "ACCESORY_7") \
    X(ACCESSORY_8, 37, "ACCESORY_8") \
    X(ACCESSORY_9, 38, "ACCESORY_9") \
    X(ACCESSORY_10, 39, "ACCESORY_10") \
    X(ACCESSORY_11, 40, "ACCESORY_11") \
    X(ACCESSORY_12, 41, "ACCESORY_12") \
    X(ACCESSORY_13, 42, "ACCESORY_13") \
    X(ACCESSORY_14, 43, "ACCESORY_14") \
    X(ACCESSORY_15, 44, "ACCESORY_15") \
    X(ACCESSORY_16, 45, "ACCESORY_16") \
    X(ACCESSORY_17, 46, "ACCESORY_17") \
    X(ACCESSORY_18, 47, "ACCESORY_18") \
    X(ACCESSORY_19, 48, "ACCESORY_19") \
    X(ACCESSORY_20, 49, "ACCESORY_20") \
    X(ACCESSORY_21, 50, "ACCESORY_21") \
    X(ACCESSORY_22, 51, "ACCESORY_22") \
    X(ACCESSORY_23, 52, "ACCESORY_23") \
    X(ACCESSORY_24, 53, "ACCESORY_24") \
    X(ACCESSORY_25, 54, "ACCESORY_25") \
    X(ACCESSORY_26, 55, "ACCESORY_26") \
    X(ACCESSORY_27, 56, "ACCESORY_27") \
    X(ACCESSORY_28, 57, "ACCESORY_28") \
    X(ACCESSORY_29, 58, "ACCESORY_29")
// clang-format on

namespace Floatwell::Configs {

FLOATWELL_SPELLED_ENUM(DressingID, int, FLOATWELL_DRESSING_IDS)

// An item's name in the seven languages the catalogue carries; the game shows the English one.
struct Traductions {
    std::string spanishText, englishText, italianText, frenchText, germanText, portugueseText,
        russianText;
};

struct DressInfo {
    Traductions traductions;
    DressingID _id = DressingID::SHOES_1;
    engine::TexturePtr texture;                   // shoes and pants
    engine::MaterialPtr material;                 // floats
    engine::Ref<engine::GameObject> accessoryObj;  // accessories; empty = no accessory
    bool buyWithAds = false;
    int price = 0;
};

struct JelboDressingScriptable {
    std::vector<DressInfo> info;
};

}  // namespace Floatwell::Configs
