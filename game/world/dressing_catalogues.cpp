/*
 * Keeps the dressing descriptions by name and turns them into usable textures, materials and
 * accessory models on demand. The four catalogue getters go through Get, which resolves every kind
 * in one pass and reuses the result until the descriptions are replaced or an accessory model is
 * lost. All of it shares the single State object, so references to a catalogue stay valid across
 * rebuilds while the entries inside are replaced.
 */
#include "game/world/dressing_catalogues.hpp"

#include <array>

#include "engine/core/log.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/world/accessory_models.hpp"
#include "game/world/art/art.hpp"

namespace world {

using content::DressingDescription;
using content::DressingItemDescription;
using content::DressingKind;
using Floatwell::Configs::DressInfo;
using Floatwell::Configs::JelboDressingScriptable;

namespace {

// The four lists must stand in the numeric order of DressingKind, because Get indexes them by the
// kind's value.
DressingDescription StarterItems() {
    auto item = [](DressingKind kind, const char* en, const char* look) {
        DressingItemDescription d;
        d.traductions.englishText = en;
        d._id = content::DressingIdAt(kind, 0);
        if (kind == DressingKind::SHOES || kind == DressingKind::PANTS) d.texture = look;
        if (kind == DressingKind::FLOATS) d.material = look;
        return std::vector<DressingItemDescription>{d};
    };
    return {item(DressingKind::SHOES, "Red Sneakers", "shoes_red"),
            item(DressingKind::PANTS, "Blue Trunks", "pants_blue"),
            item(DressingKind::FLOATS, "Red Ring", "float_red"),
            item(DressingKind::ACCESSORIES, "Nothing", "")};
}

// `built` is derived from `description` and may only be relied on while `resolved` is true.
struct Catalogues {
    DressingDescription description = StarterItems();
    std::array<JelboDressingScriptable, content::kDressingKinds> built;
    bool resolved = false;
};

Catalogues& State() {
    static Catalogues c;
    return c;
}

// An empty look name leaves its field null, which callers read as nothing to apply.
DressInfo Resolve(const DressingItemDescription& d) {
    DressInfo info;
    info.traductions = d.traductions;
    info._id = d._id;
    if (!d.texture.empty()) info.texture = art::GetTexture(d.texture);
    if (!d.material.empty()) info.material = art::GetMaterial(d.material);
    if (!d.accessoryObj.empty()) info.accessoryObj = AccessoryModel(d.accessoryObj);
    info.buyWithAds = d.buyWithAds;
    info.price = d.price;
    return info;
}

const JelboDressingScriptable& Get(DressingKind kind) {
    Catalogues& c = State();
    // The accessory templates live in the runtime: after a reset they are made again.
    bool stale = false;
    const auto& accessories = c.built[static_cast<int>(DressingKind::ACCESSORIES)].info;
    const auto& wanted = c.description[static_cast<int>(DressingKind::ACCESSORIES)];
    // An entry that names a model but holds none has lost its template. The shorter length bounds
    // the loop because `built` is empty before the first pass and may differ in size after a
    // replacement.
    for (size_t i = 0; i < accessories.size() && i < wanted.size(); ++i)
        stale |= !wanted[i].accessoryObj.empty() && !accessories[i].accessoryObj;
    // Rebuilding destroys the old entries of all four kinds, so a DressInfo pointer must not be
    // kept across a later catalogue call.
    if (!c.resolved || stale) {
        for (int k = 0; k < content::kDressingKinds; ++k) {
            c.built[k].info.clear();
            for (const auto& d : c.description[k]) c.built[k].info.push_back(Resolve(d));
        }
        c.resolved = true;
    }
    return c.built[static_cast<int>(kind)];
}

}  // namespace

content::DressingLookNames DressingLookNames() {
    return {[](std::string_view n) { return art::IsKnownTexture(n); },
            [](std::string_view n) { return art::IsKnownMaterial(n); },
            [](std::string_view n) { return IsAccessoryModel(n); }};
}

void SetDressingCatalogues(const DressingDescription& description) {
    State().description = description;
    // Nothing is resolved here; the next getter call does it, and until then the built entries are
    // still the old ones.
    State().resolved = false;
}

const JelboDressingScriptable& ShoesCatalogue() {
    return Get(DressingKind::SHOES);
}
const JelboDressingScriptable& PantsCatalogue() {
    return Get(DressingKind::PANTS);
}
const JelboDressingScriptable& FloatCatalogue() {
    return Get(DressingKind::FLOATS);
}
const JelboDressingScriptable& AccessoryCatalogue() {
    return Get(DressingKind::ACCESSORIES);
}

const DressInfo* WornEntry(const JelboDressingScriptable& c, int index, const char* what) {
    if (c.info.empty()) return nullptr;
    // With three entries, index 3 or -1 logs the warning and gives entry 0.
    if (index < 0 || index >= static_cast<int>(c.info.size())) {
        engine::Log::Warning(std::string("Dressing: stored ") + what + " index " +
                             std::to_string(index) + " is outside its catalogue of " +
                             std::to_string(c.info.size()) + "; wearing entry 0");
        index = 0;
    }
    return &c.info[index];
}

// A look without a texture leaves the body's current one in place. The shoes entry is used up
// before the pants lookup, which could rebuild the catalogues.
void WearStoredClothes(engine::Material& body) {
    if (const auto* shoes = WornEntry(
            ShoesCatalogue(), SaveDataManager::GetData(INT_Data::SHOES_PART_INDEX), "shoes"))
        if (shoes->texture) body.SetTexture("_Shoes", shoes->texture);
    if (const auto* pants = WornEntry(
            PantsCatalogue(), SaveDataManager::GetData(INT_Data::PANTS_PART_INDEX), "pants"))
        if (pants->texture) body.SetTexture("_Pants", pants->texture);
}

}  // namespace world
