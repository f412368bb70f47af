// The dressing catalogues as authored files: the shipped ones load in full, and a damaged one
// stops start-up with one line naming the file and the field.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/material.hpp"
#include "game/content/dressing_file.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/game_world.hpp"
#include "game/world/jelbo.hpp"
#include "tests/custom/custom_fixture.hpp"

namespace custom_test {
namespace {

namespace fs = std::filesystem;
using content::DressingKind;

// Loads the real files without the scene fixture, in two stages: first the raw items, with looks
// still held as names, then the catalogues after SetDressingCatalogues has turned those names into
// models, materials and textures.
TEST(DressingCatalogues, TheShippedCataloguesHoldEnoughNamedItemsWithRisingPrices) {
    engine::Runtime rt;
    const auto all =
        content::LoadDressing(FLOATWELL_SOURCE_DIR "/content", world::DressingLookNames());
    // Lower bounds by kind index, so adding items keeps the test passing; index 3 is the
    // accessories.
    const size_t least[] = {8, 8, 8, 12};
    int withoutModel = 0;
    for (int k = 0; k < content::kDressingKinds; ++k) {
        const auto& items = all[k];
        EXPECT_GE(items.size(), least[k]);
        EXPECT_EQ(items[0].price, 0) << "entry 0 is the starter";
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& t = items[i].traductions;
            for (const std::string* name :
                 {&t.spanishText, &t.englishText, &t.italianText, &t.frenchText, &t.germanText,
                  &t.portugueseText, &t.russianText})
                EXPECT_FALSE(name->empty()) << k << "/" << i;
            // Entry 0 has no predecessor. The comparison is strict, so two equal prices fail, and
            // with the starter at 0 every later item must cost something.
            if (i > 0) {
                EXPECT_GT(items[i].price, items[i - 1].price) << k << "/" << i;
            }
            // Adds 1 for each accessory whose model name is empty; the other kinds are not
            // counted.
            if (k == 3) withoutModel += items[i].accessoryObj.empty();
        }
    }
    // Exactly one accessory may go without a model, and the loop over the built catalogue below
    // pins it to ACCESSORY_1.
    EXPECT_EQ(withoutModel, 1);
    world::SetDressingCatalogues(all);
    for (const auto& hat : world::AccessoryCatalogue().info)
        EXPECT_EQ(static_cast<bool>(hat.accessoryObj),
                  hat._id != Floatwell::Configs::DressingID::ACCESSORY_1);
    // A name that passed the loader must also have produced a real material or texture here.
    for (const auto& ring : world::FloatCatalogue().info) EXPECT_TRUE(ring.material);
    for (const auto& shoe : world::ShoesCatalogue().info) EXPECT_TRUE(shoe.texture);
}

// Every character wears the stored shoes and pants from its first build on; a stored index
// outside its catalogue wears entry 0, with a warning.
TEST(DressingCatalogues, EveryJelboWearsTheStoredShoesAndPants) {
    engine::Runtime rt;
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    // The catalogues have to be in place before BuildJelbo, which looks the stored indexes up in
    // them.
    world::SetDressingCatalogues(
        content::LoadDressing(FLOATWELL_SOURCE_DIR "/content", world::DressingLookNames()));
    auto* save = engine::GameObject::Create("save")->AddComponent<SaveDataManager>();
    save->Init();
    // Index 3 is inside the shoes, as each catalogue holds at least 8 items. Index 40 is outside
    // the pants, which the loader refuses at 11 items, so the pants fall back to entry 0.
    SaveDataManager::SetData(INT_Data::SHOES_PART_INDEX, 3);
    SaveDataManager::SetData(INT_Data::PANTS_PART_INDEX, 40);
    world::JelboParts parts = world::BuildJelbo(*engine::GameObject::Create("Player"));
    EXPECT_EQ(parts.bodyMaterial->GetTexture("_Shoes"), world::ShoesCatalogue().info[3].texture);
    EXPECT_EQ(parts.bodyMaterial->GetTexture("_Pants"), world::PantsCatalogue().info[0].texture);
    // Counts every warning since the capture began, so one from loading or from the save would
    // fail the test as well. The only one expected is for the pants index 40.
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    // SetData is static and takes no save object, so the odd indexes are cleared once the checks
    // are done.
    save->Clear();
}

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, on
// which the JSON parse in Grow and Edit throws.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Appends copies of the file's last item until it lists `count` (ids left as they are).
std::function<void(std::string&)> Grow(int count) {
    // The copies repeat the last id, which also breaks the rule that ids match positions, so these
    // cases pass only if the count is reported all the same. A list already at the count or above
    // is left alone.
    return [count](std::string& text) {
        auto doc = nlohmann::json::parse(text);
        auto& info = doc["info"];
        while (static_cast<int>(info.size()) < count) info.push_back(info.back());
        text = doc.dump();
    };
}

// Damages the parsed document and writes it back as valid JSON, so the loader gets past parsing
// and must object to the field itself.
std::function<void(std::string&)> Edit(std::function<void(nlohmann::json&)> change) {
    // Captured by value, because the returned function runs after Edit's own parameter is gone.
    return [change](std::string& text) {
        auto doc = nlohmann::json::parse(text);
        change(doc);
        text = doc.dump();
    };
}

// One way to break one file, with the message it must cause.
struct Damage {
    const char* file;
    std::function<void(std::string&)> edit;
    // Searched for as part of a log line. Entries that end at the colon after the field leave the
    // rest of the message open.
    std::string line;
};

TEST(DressingCatalogues, ADamagedFileStopsStartUpNamingTheFileAndTheField) {
    // Ids count from 1 and positions from 0: info[2] must be SHOES_3, so writing SHOES_4 there is
    // refused. The key accesoryObj is the file's own spelling and differs from the C++ member
    // accessoryObj; an edit under another spelling would miss the field.
    const Damage cases[] = {
        {"shoes.json", Grow(11),
         "dressing/shoes.json: field info: lists 11 items; the save has flags for at most 10"},
        {"pants.json", Grow(11), "dressing/pants.json: field info: lists 11 items"},
        {"floats.json", Grow(11), "dressing/floats.json: field info: lists 11 items"},
        {"accessories.json", Grow(30),
         "dressing/accessories.json: field info: lists 30 items; the save has flags for at most "
         "29"},
        {"shoes.json", Edit([](nlohmann::json& d) { d["info"][2]["_id"] = "SHOES_4"; }),
         "dressing/shoes.json: field info[2]._id: \"SHOES_4\" does not match its position; entry 2 "
         "must be SHOES_3"},
        {"accessories.json", Edit([](nlohmann::json& d) { d["info"][0]["_id"] = "SHOES_1"; }),
         "dressing/accessories.json: field info[0]._id:"},
        {"pants.json", Edit([](nlohmann::json& d) { d["info"][1].erase("texture"); }),
         "dressing/pants.json: field info[1].texture:"},
        {"shoes.json", Edit([](nlohmann::json& d) { d["info"][3]["texture"] = "shoes_plaid"; }),
         "dressing/shoes.json: field info[3].texture: \"shoes_plaid\" is not a known look"},
        {"floats.json", Edit([](nlohmann::json& d) { d["info"][4]["material"] = ""; }),
         "dressing/floats.json: field info[4].material: is empty"},
        {"floats.json", Edit([](nlohmann::json& d) { d["info"][0].erase("material"); }),
         "dressing/floats.json: field info[0].material:"},
        {"accessories.json",
         Edit([](nlohmann::json& d) { d["info"][5]["accesoryObj"] = "monocle"; }),
         "dressing/accessories.json: field info[5].accesoryObj: \"monocle\" is not a known look"},
        {"shoes.json", Edit([](nlohmann::json& d) { d["info"][1]["price"] = -5; }),
         "dressing/shoes.json: field info[1].price: must be 0 or more"},
        {"pants.json",
         Edit([](nlohmann::json& d) { d["info"][1]["traductions"].erase("russianText"); }),
         "dressing/pants.json: field info[1].traductions.russianText:"},
        {"shoes.json", Edit([](nlohmann::json& d) { d["info"] = nlohmann::json::array(); }),
         "dressing/shoes.json: field info: is empty"},
    };
    const fs::path source = fs::path(FLOATWELL_SOURCE_DIR) / "content";
    // The process id keeps test processes running at the same time out of each other's copy.
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-dressing-" + std::to_string(::getpid()));
    engine::Log::SetConsoleEnabled(false);
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from an undamaged copy. Without the removal, the copy would throw on
        // the files left by the case before, since it has no option to overwrite.
        fs::remove_all(dir);
        fs::copy(source, dir, fs::copy_options::recursive);
        const fs::path file = dir / "dressing" / c.file;
        std::string text = ReadText(file);
        c.edit(text);
        // The temporary stream closes at the end of this statement, so the damaged text is on disk
        // before LoadContent reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

        // A new runtime and capture per case, so a line logged by an earlier case can't satisfy
        // this one.
        engine::Runtime rt;
        engine::LogCapture log;
        world::WorldOptions options;
        options.contentDir = dir.string();
        options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
        EXPECT_FALSE(world::LoadContent(options));
        bool named = false;
        for (const engine::LogLine& line : log.Lines())
            named = named || line.text.find(c.line) != std::string::npos;
        // On failure shows the first line logged; the empty check comes first because front()
        // needs at least one line.
        EXPECT_TRUE(named) << (log.Lines().empty() ? std::string("no line")
                                                   : log.Lines().front().text);
    }
    // Removes the last case's copy, which no later pass of the loop would clear.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace custom_test
