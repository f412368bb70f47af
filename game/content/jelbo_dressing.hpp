#pragma once
// The dressing catalogues: one per kind of dressing (shoes, pants, floats, accessories), pure
// data in display order. Readers index `info` with the worn index from the save.

#include <string>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"

// Each value matches the ownership flag of the same item in the save (SHOES_1_PURCHASED = 0 ...).
#define FLOATWELL_DRESSING_IDS(X)                                                                 \
    X(SHOES_1, 0)                                                                                 \
    X(SHOES_2, 1) X(SHOES_3, 2) X(SHOES_4, 3) X(SHOES_5, 4) X(SHOES_6, 5) X(SHOES_7, 6) X(        \
        SHOES_8, 7) X(SHOES_9, 8) X(SHOES_10, 9) X(PANTS_1, 10) X(PANTS_2, 11) X(PANTS_3, 12)     \
        X(PANTS_4, 13) X(PANTS_5, 14) X(PANTS_6, 15) X(PANTS_7, 16) X(PANTS_8, 17) X(PANTS_9, 18) \
            X(PANTS_10, 19) X(FLOAT_1, 20) X(FLOAT_2, 21) X(FLOAT_3, 22) X(FLOAT_4, 23)           \
                X(FLOAT_5, 24) X(FLOAT_6, 25) X(FLOAT_7, 26) X(FLOAT_8, 27) X(FLOAT_9, 28)        \
                    X(FLOAT_10, 29) X(ACCESORY_1, 30) X(ACCESORY_2, 31) X(ACCESORY_3, 32)         \
                        X(ACCESORY_4, 33) X(ACCESORY_5, 34) X(ACCESORY_6, 35) X(ACCESORY_7, 36)   \
                            X(ACCESORY_8, 37) X(ACCESORY_9, 38) X(ACCESORY_10, 39)                \
                                X(ACCESORY_11, 40) X(ACCESORY_12, 41) X(ACCESORY_13, 42)          \
                                    X(ACCESORY_14, 43) X(ACCESORY_15, 44) X(ACCESORY_16, 45)      \
                                        X(ACCESORY_17, 46) X(ACCESORY_18, 47) X(ACCESORY_19, 48)  \
                                            X(ACCESORY_20, 49) X(ACCESORY_21, 50)                 \
                                                X(ACCESORY_22, 51) X(ACCESORY_23, 52)             \
                                                    X(ACCESORY_24, 53) X(ACCESORY_25, 54)         \
                                                        X(ACCESORY_26, 55) X(ACCESORY_27, 56)     \
                                                            X(ACCESORY_28, 57) X(ACCESORY_29, 58)

namespace Rivulon::Configs {

FLOATWELL_ENUM(DressingID, int, FLOATWELL_DRESSING_IDS)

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
    engine::Ref<engine::GameObject> accesoryObj;  // accessories; empty = no accessory
    bool buyWithAds = false;
    int price = 0;
};

struct JelboDressingScriptable {
    std::vector<DressInfo> info;
};

}  // namespace Rivulon::Configs
