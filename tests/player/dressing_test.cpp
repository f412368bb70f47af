// The float and the accessory the player wears come from the saved indices; an index the
// catalogue does not hold wears its first entry, with one warning.

#include "engine/render/mesh_renderer.hpp"
#include "game/core/save_data_manager.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

using Floatwell::Configs::DressInfo;
using Floatwell::Configs::JelboDressingScriptable;

// Dresses a player from indices written to the save and checks what it ends up wearing. SetUp
// prepares the save and two small catalogues; Dress then stores the indices, wires an inactive
// player and activates it, which is when the clothes go on. The tests read the float's material,
// the children of the accessory anchor and the captured log.
class DressingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        save = GameObject::Create("save")->AddComponent<SaveDataManager>();
        save->Init();
        // Index 0 is the red float and index 1 the blue one.
        for (const char* name : {"red", "blue"}) {
            DressInfo entry;
            entry.material = std::make_shared<Material>("lit", name);
            floats.info.push_back(entry);
        }
        hat = GameObject::Create("Hat");
        hat->SetActive(false);  // a template, as the catalogue holds it
        DressInfo none, withHat;
        withHat.accessoryObj = hat;
        // The first entry has no object, so falling back to it leaves the anchor empty.
        accessories.info = {none, withHat};
    }
    void TearDown() override { save->Clear(); }

    // A player dressed from the save, with its float ring and the accessory anchor.
    PlayerController* Dress(int floatIndex, int accessoryIndex) {
        SaveDataManager::SetData(INT_Data::FLOAT_PART_INDEX, floatIndex);
        SaveDataManager::SetData(INT_Data::ACCESSORY_PART_INDEX, accessoryIndex);
        auto* object = GameObject::Create("Player");
        // Kept inactive until the renderer, anchor and catalogues are set, since the player needs
        // them all when it dresses.
        object->SetActive(false);
        auto* player = object->AddComponent<PlayerController>();
        PlayerControllerTestApi::Parts(*player).floatRenderer =
            GameObject::Create("FloatRing", object)->AddComponent<MeshRenderer>();
        anchor = GameObject::Create("AccessoryAnchor", object);
        PlayerControllerTestApi::Parts(*player).accessoryAnchor = &anchor->transform();
        PlayerControllerTestApi::Parts(*player).floatMaterials = &floats;
        PlayerControllerTestApi::Parts(*player).accessoryInfo = &accessories;
        // No frame follows in the tests, so the dressing must be finished when this call returns.
        object->SetActive(true);
        return player;
    }

    Runtime rt;
    LogCapture log;
    SaveDataManager* save = nullptr;
    JelboDressingScriptable floats, accessories;
    GameObject* hat = nullptr;
    GameObject* anchor = nullptr;
};

TEST_F(DressingTest, TheSavedFloatAndAccessoryAreWorn) {
    PlayerController* player = Dress(1, 1);
    EXPECT_EQ(PlayerControllerTestApi::Parts(*player).floatRenderer->sharedMaterial(),
              floats.info[1].material);
    ASSERT_EQ(anchor->childCount(), 1);
    EXPECT_EQ(anchor->GetChild(0)->transform().localScale(), glm::vec3(0.9f));
    // Valid indices must pass without a warning, so the whole log is searched.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

TEST_F(DressingTest, AnEmptyAccessoryWearsNothing) {
    Dress(0, 0);
    EXPECT_EQ(anchor->childCount(), 0);
}

TEST_F(DressingTest, AnIndexOutsideItsCatalogueWearsTheFirstEntryWithOneWarning) {
    // One index lies above its two-entry catalogue and the other below zero, which covers both
    // ends of the range.
    PlayerController* player = Dress(7, -2);
    EXPECT_EQ(PlayerControllerTestApi::Parts(*player).floatRenderer->sharedMaterial(),
              floats.info[0].material);
    // An empty anchor alone would also fit a skipped accessory; the warning count below shows that
    // the fallback was taken.
    EXPECT_EQ(anchor->childCount(), 0);
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 2) << "one for the float, one for the accessory";
}

}  // namespace
}  // namespace player_test
