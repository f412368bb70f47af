// The block designs and per-level design lists as content: the shipped files, the templates
// built from them, and every kind of bad file stopping start-up with one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/json_file.hpp"
#include "game/spawning/block.hpp"
#include "game/world/spawn_templates.hpp"

namespace fs = std::filesystem;

namespace {

// Checks the block content at three depths. The shipped files are loaded as they stand and built
// into templates; then single design files are changed in memory and must be refused with a
// message naming file and field; last, a copy of the whole content folder is changed on disk and
// the game started on it. The in-memory cases call the design reader alone and compare the start
// of its message, while the start-up cases go through GameApp and compare the full error line. The
// shipped folder is only read, since edits go to a JSON copy or to a temporary folder.
const std::string kContent = FLOATWELL_SOURCE_DIR "/content";

// Stands in for the block plans: one entry per level, each asking for the same six kinds. The
// loader must then find a design of each of these kinds in each level's list, which asks at least
// as much as a plan that places only some of them. The default of 75 is the number of levels the
// game expects.
std::vector<std::set<BlockType>> EveryKindForEveryLevel(size_t levels = 75) {
    return std::vector<std::set<BlockType>>(
        levels, {BlockType::NORMAL, BlockType::LOOP_SINGLE, BlockType::LOOP_VERTICAL,
                 BlockType::JUMP, BlockType::ARCH, BlockType::POOL});
}

// Parses the file anew at each call, so a caller may change the result without touching the
// shipped file or another test's copy.
nlohmann::json ReadDesign(const char* file) {
    return content::LoadJsonFile(kContent + "/blocks/" + file);
}

TEST(BlockDesignContent, EveryDesignAndEveryLevelListLoads) {
    const SpawnerContent c = content::LoadSpawnerContent(kContent, EveryKindForEveryLevel());
    ASSERT_EQ(c.levelBlockNames.size(), 75u);
    // Code elsewhere picks a design by using its BlockName as an index, as the tests below do, so
    // each design must sit at the position of its own enum value.
    for (int i = 0; i < kBlockNameCount; ++i)
        EXPECT_EQ(c.designs[static_cast<size_t>(i)].name, static_cast<BlockName>(i));
    const auto& pool = c.designs[static_cast<size_t>(BlockName::POOL)];
    EXPECT_EQ(pool.blockType, BlockType::POOL);
    EXPECT_TRUE(pool.isAnimatedBlock);
    // The player moves towards larger z, so the jump must be met before the pool is entered. The
    // reader refuses the opposite order, as the PoolJumpAfterEntering case shows.
    EXPECT_LT(pool.Trigger(BlockTrigger::JUMP)->at.z, pool.Trigger(BlockTrigger::ENTERING)->at.z);
    // The loops and the jump are played: long blocks, with the next block 897 units on.
    for (BlockName n : {BlockName::JUMP, BlockName::LOOP_SIMPLE, BlockName::LOOP_VERTICAL}) {
        EXPECT_TRUE(c.designs[static_cast<size_t>(n)].isAnimatedBlock) << EnumName(n);
        EXPECT_EQ(c.designs[static_cast<size_t>(n)].length, 897.f) << EnumName(n);
    }
    EXPECT_GE(c.designs[static_cast<size_t>(BlockName::LOOP_VERTICAL)].path.size(), 38u);
    EXPECT_GE(c.designs[static_cast<size_t>(BlockName::LOOP_SIMPLE)].path.size(), 2u);
}

// Writes what can be seen of each design into a string and counts the different strings. The name
// is left out on purpose: two designs with the same rails, rail colour and props would give equal
// strings and be caught.
TEST(BlockDesignContent, StraightDesignsDifferInLookNotOnlyInName) {
    const SpawnerContent c = content::LoadSpawnerContent(kContent, EveryKindForEveryLevel());
    auto look = [](const BlockDesignDescription& d) {
        nlohmann::json j;
        j["rails"] = d.rails;
        j["railColor"] = {d.railColor.r, d.railColor.g, d.railColor.b};
        for (const auto& p : d.decorations)
            j["props"].push_back({p.shape, p.side, p.from, p.every, p.count, p.distance, p.scale,
                                  p.color.r, p.color.g, p.color.b});
        return j.dump();
    };
    // A set drops repeats, so it holds as many entries as there are straight designs only if no
    // two look alike. With 26 designs, one matching pair would leave 25.
    std::set<std::string> looks;
    int straight = 0;
    for (const auto& d : c.designs)
        if (d.blockType == BlockType::NORMAL || d.blockType == BlockType::ARCH) {
            looks.insert(look(d));
            ++straight;
        }
    // Guards the count below: without it, a design changing kind would show up only as a puzzling
    // number of looks. A new straight design needs both figures raised.
    EXPECT_EQ(straight, 26);
    EXPECT_EQ(looks.size(), 26u);
}

class TemplatesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared and destroyed in reverse, so the runtime
    // exists before the parent object is created and is still there when the other members go.
    // Keep it first.
    engine::Runtime rt;
    engine::GameObject* parent = engine::GameObject::Create("Templates");
    SpawnerContent c = content::LoadSpawnerContent(kContent, EveryKindForEveryLevel());
    // Runs before each test body, so the parent is already switched off when templates are built
    // under it.
    void SetUp() override { parent->SetActive(false); }
};

TEST_F(TemplatesTest, BlocksCarryTheirTriggersItemsHolderAndPathAndShareMeshes) {
    Block* pool =
        world::BuildBlockTemplate(c.designs[static_cast<size_t>(BlockName::POOL)], parent);
    engine::GameObject& p = pool->gameObject();
    EXPECT_EQ(p.name(), "POOL");
    for (const char* child : {"items", "JumpTrigger", "EnteringTrigger", "MoveTrigger",
                              "EndTrigger", "Path", "PoolWater", "Splash"})
        EXPECT_NE(p.FindChild(child), nullptr) << child;
    EXPECT_EQ(pool->blockType, BlockType::POOL);
    EXPECT_NE(pool->itemsKeeper, nullptr);

    Block* loop =
        world::BuildBlockTemplate(c.designs[static_cast<size_t>(BlockName::LOOP_SIMPLE)], parent);
    // The path points become children of the "Path" object, and a loop needs at least two of them
    // to lead anywhere.
    EXPECT_GE(loop->gameObject().FindChild("Path")->childCount(), 2);

    // Indexes 0 and 5 are two different designs. Their slide and water must still use the same
    // mesh, so the difference between them has to come from elsewhere, such as rails and props.
    Block* a = world::BuildBlockTemplate(c.designs[0], parent);
    Block* b = world::BuildBlockTemplate(c.designs[5], parent);
    EXPECT_EQ(a->slideRenderer->mesh, b->slideRenderer->mesh);
    EXPECT_EQ(a->waterRenderers.at(0)->mesh, b->waterRenderers.at(0)->mesh);
}

// The names matter as much as the tags: the block tests ask the pool for "COIN", "Obstacle" and
// "Power_Up". The order of children matters too, because those tests read the item's first child
// to see whether it has been revealed.
TEST_F(TemplatesTest, ItemsCarryTagsAColliderAndTheirVisibleChildFirst) {
    struct Case {
        BlockItemType type;
        const char* name;
        const char* tag;
    };
    for (const Case& k : {Case{BlockItemType::COLLECTABLE, "COIN", "collectableItem"},
                          Case{BlockItemType::DAMAGING, "Obstacle", "damageItem"},
                          Case{BlockItemType::POWER_UP, "Power_Up", "powerup"}}) {
        Unit* item = world::BuildItemTemplate(k.type, parent);
        EXPECT_EQ(item->gameObject().name(), k.name);
        EXPECT_EQ(item->gameObject().tag(), k.tag);
        auto* collider = item->gameObject().GetComponent<engine::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        EXPECT_EQ(item->gameObject().GetChild(0)->name(), "Visible");
    }
}

// A design file changed one way, and the start of the line that must say what is wrong.
struct BadDesign {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* file;
    std::function<void(nlohmann::json&)> change;
    // Only the beginning of the expected text. It may stop early where the rest of the message
    // adds nothing to the case.
    const char* message;
};

class BadDesigns : public ::testing::TestWithParam<BadDesign> {};

// Changes a fresh copy of the design and expects the reader to throw. A design that is accepted
// reaches FAIL, and an exception of another type is not caught here, so GoogleTest reports it as a
// failure too.
TEST_P(BadDesigns, NameTheFileAndTheField) {
    const BadDesign& c = GetParam();
    nlohmann::json j = ReadDesign(c.file);
    c.change(j);
    try {
        // The second argument is the label that the reader puts at the front of its message, which
        // is why the expected texts begin with "blocks/".
        content::ReadBlockDesign(j, std::string("blocks/") + c.file);
        FAIL() << "accepted";
    } catch (const content::ContentError& e) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with the expected text and npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

// Returns a change that can be used directly in the table. It keeps the bare pointer, not a copy,
// so the name passed in must outlive the test run, as a string literal does. If no trigger has
// that name the design stays whole, is accepted, and the test fails.
auto RemoveTrigger(const char* name) {
    return [name](nlohmann::json& j) {
        auto& t = j["triggers"];
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i]["name"] == name) {
                // Erasing shifts the later triggers down and shortens the array, so the loop must
                // not go on with its old index. Only the first match is removed.
                t.erase(i);
                return;
            }
    };
}

// Cases that use an index, such as triggers[1], rely on the order in the shipped file: in
// design_3.json that entry has to be "MoveTrigger". Reordering triggers, path points or
// decorations there can break a case without any change in the reader. The numbers in the messages
// follow from the edits: a trigger centred at y 100 that spans 55 to 145 is 90 high. The path
// value -2147483649 is reported as -2147483648 because a float cannot hold the last digit.
INSTANTIATE_TEST_SUITE_P(
    Content, BadDesigns,
    ::testing::Values(
        BadDesign{"UnknownName", "design_1.json", [](auto& j) { j["name"] = "DISENO_1"; },
                  "blocks/design_1.json: field name: unknown block design 'DISENO_1'"},
        BadDesign{"UnknownKind", "design_2.json", [](auto& j) { j["blockType"] = "LOOP"; },
                  "blocks/design_2.json: field blockType: unknown block kind 'LOOP'"},
        BadDesign{"NoItemsHolder", "meta_1.json", [](auto& j) { j.erase("items"); },
                  "blocks/meta_1.json: field items: is missing"},
        BadDesign{"NoEnteringTrigger", "design_3.json", RemoveTrigger("EnteringTrigger"),
                  "blocks/design_3.json: field triggers: has no \"EnteringTrigger\""},
        BadDesign{"NoMoveTrigger", "jump.json", RemoveTrigger("MoveTrigger"),
                  "blocks/jump.json: field triggers: has no \"MoveTrigger\""},
        BadDesign{"UnknownTrigger", "design_4.json",
                  [](auto& j) { j["triggers"][0]["name"] = "EnterTrigger"; },
                  "blocks/design_4.json: field triggers[0].name: 'EnterTrigger' is not"},
        BadDesign{"PoolJumpAfterEntering", "pool.json",
                  [](auto& j) { j["triggers"][0]["at"][2] = 500; },
                  "blocks/pool.json: field triggers: the pool's \"JumpTrigger\" must come before"},
        BadDesign{"PoolWithoutJump", "pool.json", RemoveTrigger("JumpTrigger"),
                  "blocks/pool.json: field triggers: the pool has no \"JumpTrigger\""},
        BadDesign{"LoopWithoutPath", "loop_simple.json", [](auto& j) { j.erase("path"); },
                  "blocks/loop_simple.json: field path: a loop block needs"},
        BadDesign{"VerticalLoopWithoutPath", "loop_vertical.json",
                  [](auto& j) {
                      // Leaves the field in place but with a single point, so this case tests the
                      // length of the path, whereas LoopWithoutPath removes the field altogether.
                      j["path"] = nlohmann::json::array({{0, 0, 10}});
                  },
                  "blocks/loop_vertical.json: field path: a long (animated) block needs"},
        BadDesign{"VerticalLoopWithoutRider", "loop_vertical.json",
                  [](auto& j) { j.erase("riderSpeed"); },
                  "blocks/loop_vertical.json: field triggers: a vertical loop needs its rider"},
        BadDesign{"VerticalLoopExitPastItsPath", "loop_vertical.json",
                  [](auto& j) {
                      // Looks the trigger up by name, so this case does not depend on its place in
                      // the array. The new z of 880 still lies inside the block's 897 units but
                      // beyond the last path point.
                      for (auto& t : j["triggers"])
                          if (t["name"] == "ExitVerticalLoopTrigger") t["at"][2] = 880;
                  },
                  "blocks/loop_vertical.json: field path: \"ExitVerticalLoopTrigger\" must come "
                  "before the last path point"},
        BadDesign{"LoopExitBeforeEntry", "loop_simple.json",
                  [](auto& j) {
                      // Moves the exit back to z 30, which puts it no further along than the
                      // entry.
                      for (auto& t : j["triggers"])
                          if (t["name"] == "ExitLoopTrigger") t["at"][2] = 30;
                  },
                  "blocks/loop_simple.json: field triggers: \"EnterLoopTrigger\" must come before "
                  "\"ExitLoopTrigger\""},
        BadDesign{"LoopEnteredInsideItsPath", "loop_simple.json",
                  [](auto& j) {
                      // Moves the entry forward to z 300, past the point where the path begins, so
                      // the player would join the loop partway along it.
                      for (auto& t : j["triggers"])
                          if (t["name"] == "EnterLoopTrigger") t["at"][2] = 300;
                  },
                  "blocks/loop_simple.json: field path: \"EnterLoopTrigger\" must come before the "
                  "first path point"},
        BadDesign{"JumpWithoutItsEnd", "jump.json", RemoveTrigger("EndJumpTrigger"),
                  "blocks/jump.json: field triggers: has no \"EndJumpTrigger\""},
        BadDesign{"UnknownProp", "design_5.json",
                  [](auto& j) { j["decorations"][0]["shape"] = "tree"; },
                  "blocks/design_5.json: field decorations[0].shape: unknown shape 'tree'"},
        // Finite but absurd: each would leave a block unrecycled (a run without end) or its
        // coins out of reach.
        BadDesign{"TriggerTallerThanAnyRoom", "jump.json",
                  [](auto& j) { j["triggers"][2]["size"][1] = 1e30; },
                  "blocks/jump.json: field triggers[2].size[1]: 1e+30 is larger than the block's "
                  "room (1794)"},
        BadDesign{"TriggerFarAside", "jump.json",
                  [](auto& j) { j["triggers"][2]["at"][0] = 1.8e19; },
                  "blocks/jump.json: field triggers[2].at[0]: 1.8e+19 lies outside the block's "
                  "room (-897 to 897)"},
        BadDesign{"TriggerPastTheBlock", "design_1.json",
                  [](auto& j) { j["triggers"][1]["at"][2] = 2147483648.0; },
                  "blocks/design_1.json: field triggers[1].at[2]: 2147483648 lies outside the "
                  "block's length (0 to 300)"},
        BadDesign{"TriggerBeforeTheBlock", "design_1.json",
                  [](auto& j) { j["triggers"][1]["at"][2] = -2147483648.0; },
                  "blocks/design_1.json: field triggers[1].at[2]: -2147483648 lies outside"},
        BadDesign{"TriggerThePlayerPassesBeside", "design_3.json",
                  [](auto& j) { j["triggers"][1]["size"][0] = 1e-30; },
                  "blocks/design_3.json: field triggers[1].size[0]: \"MoveTrigger\" spans x"},
        BadDesign{"TriggerThePlayerPassesUnder", "design_3.json",
                  [](auto& j) { j["triggers"][1]["at"][1] = 100; },
                  "blocks/design_3.json: field triggers[1].size[1]: \"MoveTrigger\" spans y 55 "
                  "to 145, clear of the height the player rides at (0)"},
        BadDesign{"LoopPointFarAside", "loop_simple.json",
                  [](auto& j) { j["path"][3][0] = -2147483649.0; },
                  "blocks/loop_simple.json: field path[3][0]: -2147483648 lies outside the "
                  "block's room"},
        BadDesign{"ItemsHolderFarBelow", "design_3.json",
                  [](auto& j) { j["items"]["at"][1] = -2147483648.0; },
                  "blocks/design_3.json: field items.at[1]: -2147483648 lies outside the player's "
                  "reach (-2 to 2)"},
        BadDesign{"ItemsHolderBelow", "design_3.json",
                  [](auto& j) { j["items"]["at"][1] = -100000; },
                  "blocks/design_3.json: field items.at[1]: -1e+05 lies outside the player's "
                  "reach"},
        BadDesign{"ItemsHolderAside", "design_3.json", [](auto& j) { j["items"]["at"][0] = 30; },
                  "blocks/design_3.json: field items.at[0]: 30 lies outside where every item lane "
                  "lies on the slide within the player's steering (-8 to 8)"},
        BadDesign{"RiderThatNeverEndsItsLoop", "loop_vertical.json",
                  [](auto& j) { j["riderSpeed"] = 1e-30; },
                  "blocks/loop_vertical.json: field riderSpeed: 1e-30 lies outside"},
        BadDesign{"SlideLongerThanItsBlock", "design_5.json",
                  [](auto& j) { j["slide"]["length"] = 3e38; },
                  "blocks/design_5.json: field slide.length: 3e+38 measures more than the "
                  "block's length (300)"},
        BadDesign{"PropsPastTheBlock", "design_5.json",
                  [](auto& j) { j["decorations"][0]["every"] = 1e30; },
                  "blocks/design_5.json: field decorations[0].every: 1e+30 lies outside"},
        BadDesign{"SplashOutsideThePool", "pool.json", [](auto& j) { j["pool"]["splashZ"] = 1e9; },
                  "blocks/pool.json: field pool.splashZ: 1e+09 lies outside the pool (110 to "
                  "880)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole content folder with one file changed, started as the game starts.
class BadContentStart : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("floatwell-spawning-" + std::to_string(::getpid()));
    // Clears the folder before copying, so it can be called again within a test to get back to
    // unchanged content. The start-up test relies on this between its cases.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(kContent, dir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file is read in full before it is opened for writing, which empties it. The stream is a
    // temporary that closes at the end of its statement, so the new text is on disk before Start
    // reads the folder.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        const fs::path path = dir / "content" / file;
        nlohmann::json j = content::LoadJsonFile(path.string());
        change(j);
        std::ofstream(path) << j.dump(2);
    }
    // The exit code and the error lines of a start-up on the changed folder.
    std::pair<int, std::vector<std::string>> Start() {
        // Created before the app, so that lines logged from its construction onwards are captured.
        engine::LogCapture log;
        AppOptions options;
        options.headless = true;
        options.content = (dir / "content").string();
        options.resources = FLOATWELL_BINARY_DIR "/resources";
        options.save = (dir / "save.db").string();
        GameApp app(options);
        // Start gives an exit code only when the program should end. No value is counted as DONE,
        // so a start-up that wrongly succeeds still yields a number to compare.
        const int code = engine::ToInt(app.Start().value_or(engine::ExitCode::DONE));
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return {code, errors};
    }
};

TEST_F(BadContentStart, EachProblemStopsStartUpWithOneLine) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> change;
        const char* line;
    };
    const Case cases[] = {
        {"blocks/design_7.json", [](auto& j) { j["blockType"] = "STRAIGHT"; },
         "Error: blocks/design_7.json: field blockType: unknown block kind 'STRAIGHT'"},
        {"spawner_levels.json",
         [](auto& j) {
             auto& names = j["levelDatas"][3]["blockNames"];
             // The shipped list for level 3 must hold "JUMP" exactly once: if it were absent, find
             // would return the end, which cannot be erased, and a second one would still satisfy
             // the level's plan.
             names.erase(std::find(names.begin(), names.end(), "JUMP"));
         },
         "Error: spawner_levels.json: field levelDatas[3].blockNames: has no design of kind "
         "JUMP, which level 3's block plan places (in levels/block_levels.json)"},
        {"spawner_levels.json", [](auto& j) { j["levelDatas"][0]["blockNames"][0] = "DISEÑO_99"; },
         "Error: spawner_levels.json: field levelDatas[0].blockNames[0]: unknown block design "
         "'DISEÑO_99'"},
        {"spawner_levels.json", [](auto& j) { j["levelDatas"].erase(74); },
         "Error: spawner_levels.json: field levelDatas: has 74 levels; the game has 75"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy. Without this the changes would pile up and a later
        // case could stop on an earlier one's problem.
        SetUp();
        Edit(c.file, c.change);
        const auto [code, errors] = Start();
        EXPECT_EQ(code, 1) << c.file;
        // Fatal, because the next line reads the first entry. It also holds start-up to a single
        // error line, with no further ones following from the same problem.
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_EQ(errors[0], c.line);
    }
    SetUp();
    // A missing file cannot be made by editing JSON, so this case stands outside the table and
    // takes its own fresh copy first.
    fs::remove(dir / "content/blocks/meta_3.json");
    const auto [code, errors] = Start();
    EXPECT_EQ(code, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: blocks/meta_3.json: file is missing (no design for META_3)");
}

}  // namespace
