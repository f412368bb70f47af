/*
 * Reads the dressing catalogues into item descriptions and refuses the first entry that breaks a
 * rule. LoadDressing goes through the kinds and calls LoadDressingFile for each, which takes the
 * file's limits and id range from one table, kKinds. The position of an item in its list fixes its
 * id, so order in the file is part of the data. Problems leave as exceptions raised through
 * Fields, so a caller gets either the whole result or none of it.
 */
#include "game/content/dressing_file.hpp"

#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace content {

using Floatwell::Configs::DressingID;

namespace {

// One row per kind. Ids of a kind run from firstId to firstId + maxItems - 1, and the rows must
// not overlap: pants take 10 to 19, floats start at 20.
struct KindInfo {
    std::string_view file, prefix, look;  // look: the field that carries the item's look
    int firstId, maxItems;
};

// The save has ten flags for each of shoes, pants and floats and twenty-nine for accessories.
constexpr KindInfo kKinds[kDressingKinds] = {
    {"shoes.json", "SHOES_", "texture", 0, 10},
    {"pants.json", "PANTS_", "texture", 10, 10},
    {"floats.json", "FLOAT_", "material", 20, 10},
    {"accessories.json", "ACCESORY_", "accesoryObj", 30, 29},
};

// The enum value is the row number, so kKinds must keep the order of DressingKind. There is no
// range check here.
const KindInfo& Info(DressingKind kind) {
    return kKinds[static_cast<int>(kind)];
}

// All seven texts must be present, but only the English one must also be non-empty.
Floatwell::Configs::Traductions ReadTraductions(const Fields& item) {
    Fields t = item.Object("traductions");
    Floatwell::Configs::Traductions out;
    out.spanishText = t.String("spanishText");
    out.englishText = t.String("englishText");
    out.italianText = t.String("italianText");
    out.frenchText = t.String("frenchText");
    out.germanText = t.String("germanText");
    out.portugueseText = t.String("portugueseText");
    out.russianText = t.String("russianText");
    // The screen shows the English name: an empty one would leave the name label blank.
    if (out.englishText.empty()) t.Fail("englishText", "is empty");
    return out;
}

// Returns the look's name, or an empty string when an optional look is absent or written as "". An
// empty `known` function switches the name check off, while the other checks still apply.
std::string ReadLook(const Fields& item, const KindInfo& info,
                     const std::function<bool(std::string_view)>& known, bool optional) {
    if (optional && !item.Has(info.look)) return {};
    std::string name = item.String(info.look);
    if (name.empty()) {
        if (optional) return {};
        item.Fail(info.look, "is empty; every item of this kind needs one");
    }
    if (known && !known(name))
        item.Fail(info.look, "\"" + engine::Excerpt(name) + "\" is not a known look");
    return name;
}

}  // namespace

std::string_view DressingFileName(DressingKind kind) {
    return Info(kind).file;
}
std::string_view DressingIdPrefix(DressingKind kind) {
    return Info(kind).prefix;
}
int MaxDressingItems(DressingKind kind) {
    return Info(kind).maxItems;
}

// Floats entry 3 gives 20 + 3 = 23, which is FLOAT_4. The index is not checked: shoes entry 10
// would give 10, the id of PANTS_1, so callers must stay below maxItems.
DressingID DressingIdAt(DressingKind kind, int index) {
    return static_cast<DressingID>(Info(kind).firstId + index);
}

std::vector<DressingItemDescription> LoadDressingFile(const std::string& path, DressingKind kind,
                                                      const DressingLookNames& names) {
    const KindInfo& info = Info(kind);
    auto doc = LoadJsonFile(path);
    Fields list = Fields(doc, path).Array("info");
    // Each entry owns one ownership flag in the save: an item past the last flag could never
    // be bought or kept.
    if (static_cast<int>(list.Size()) > info.maxItems)
        list.FailHere("lists " + std::to_string(list.Size()) +
                      " items; the save has flags for at most " + std::to_string(info.maxItems));
    if (list.Size() == 0) list.FailHere("is empty; entry 0 is the item every player starts with");
    std::vector<DressingItemDescription> out;
    // The size check above keeps every index here inside the kind's own id range.
    for (size_t i = 0; i < list.Size(); ++i) {
        Fields e = list.At(i);
        DressingItemDescription d;
        d.traductions = ReadTraductions(e);
        const DressingID expected = DressingIdAt(kind, static_cast<int>(i));
        const std::string id = e.String("_id");
        auto parsed = Floatwell::Configs::ParseDressingID(id);
        // An unknown id and a known one in the wrong place fail alike. Since each position accepts
        // a single id, this also rules out duplicates and gaps.
        if (!parsed || *parsed != expected)
            e.Fail("_id", "\"" + engine::Excerpt(id) + "\" does not match its position; entry " +
                              std::to_string(i) + " must be " + std::string(EnumName(expected)));
        d._id = expected;
        // Just one look field is filled per kind; the other two stay empty. Only accessories may
        // go without a look.
        switch (kind) {
            case DressingKind::SHOES:
            case DressingKind::PANTS:
                d.texture = ReadLook(e, info, names.texture, false);
                break;
            case DressingKind::FLOATS:
                d.material = ReadLook(e, info, names.material, false);
                break;
            case DressingKind::ACCESSORIES:
                d.accessoryObj = ReadLook(e, info, names.model, true);
                break;
        }
        // A missing buyWithAds means false, but one of the wrong type still fails. The price has
        // no default and must be written, even when it is 0.
        d.buyWithAds = e.BoolOr("buyWithAds", false);
        d.price = e.Int("price");
        if (d.price < 0) e.Fail("price", "must be 0 or more, not " + std::to_string(d.price));
        out.push_back(std::move(d));
    }
    return out;
}

DressingDescription LoadDressing(const std::string& contentDir, const DressingLookNames& names) {
    DressingDescription out;
    const std::string dir = engine::paths::JoinPath(contentDir, "dressing");
    // `k` is both the kind and its slot in the result, so out[2] holds the floats. An exception
    // from one file ends the loop before the later files are read.
    for (int k = 0; k < kDressingKinds; ++k) {
        auto kind = static_cast<DressingKind>(k);
        out[k] = LoadDressingFile(engine::paths::JoinPath(dir, std::string(DressingFileName(kind))),
                                  kind, names);
    }
    return out;
}

}  // namespace content
