#include "game/world/dressing_catalogues.hpp"

#include "game/world/art/art.hpp"

namespace world {

using Rivulon::Configs::DressInfo;
using Rivulon::Configs::DressingID;
using Rivulon::Configs::JelboDressingScriptable;

const JelboDressingScriptable& FloatCatalogue() {
    static const JelboDressingScriptable catalogue = [] {
        JelboDressingScriptable c;
        DressInfo red;
        red.traductions = {"Flotador rojo", "Red Ring",      "Ciambella rossa", "Bouée rouge",
                           "Roter Ring",    "Boia vermelha", "Красный круг"};
        red._id = DressingID::FLOAT_1;
        red.material = art::GetMaterial("float_red");
        c.info.push_back(std::move(red));
        return c;
    }();
    return catalogue;
}

const JelboDressingScriptable& AccessoryCatalogue() {
    static const JelboDressingScriptable catalogue = [] {
        JelboDressingScriptable c;
        DressInfo none;  // no model: the character wears nothing on its head
        none.traductions = {"Nada", "Nothing", "Niente", "Rien", "Nichts", "Nada", "Ничего"};
        none._id = DressingID::ACCESORY_1;
        c.info.push_back(std::move(none));
        return c;
    }();
    return catalogue;
}

}  // namespace world
