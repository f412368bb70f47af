/*
 * SetUp builds the managers in dependency order: levels, states, score, then the spawner manager,
 * whose start-up fills the pools from the templates made here, and last the spawner. Tests then
 * write cells with Line and block kinds with Sequence, call the spawner and read the row back, for
 * instance with BlockZs. TearDown clears the managers, the process-wide pools and the run's
 * spawner so that nothing carries over to the next test. Values that SetUp reads, such as
 * `difficulty` and `loopRide`, have to be set before it runs.
 */
#pragma once
// A run's spawning without a scene file: the managers it talks to, small hand-made block and
// item templates, pools filled by the spawner manager and a spawner whose block sequence the
// test writes.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/items_keeper.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/world/scene_run.hpp"

namespace spawning_test {

// An item template: tagged root, child 0 the part the reveal volume shows.
inline Unit* MakeItemTemplate(BlockItemType type, engine::GameObject* parent) {
    using engine::GameObject;
    // Tests look the pools up by these names. A type that is neither COLLECTABLE nor DAMAGING
    // falls through to the power-up name, and the tag below is chosen the same way.
    const char* name = type == BlockItemType::COLLECTABLE ? kCoinPoolName
                       : type == BlockItemType::DAMAGING  ? kObstaclePoolName
                                                          : kPowerUpPoolName;
    GameObject* root = GameObject::Create(name, parent);
    root->SetTag(type == BlockItemType::COLLECTABLE ? kCollectableTag
                 : type == BlockItemType::DAMAGING  ? kDamageTag
                                                    : kPowerUpTag);
    // Must stay the root's first child, because tests read the revealed part as GetChild(0).
    GameObject* visible = GameObject::Create("Visible", root);
    if (type == BlockItemType::COLLECTABLE) {
        auto* coin = root->AddComponent<CollectableItem>();
        coin->visibleBody = visible;
        return coin;
    }
    if (type == BlockItemType::DAMAGING) {
        auto* obstacle = root->AddComponent<DamagingItem>();
        obstacle->visibleBody = visible;
        return obstacle;
    }
    // Unlike the coin and the obstacle, this one is given no visibleBody; its visible part is
    // found only as child 0.
    return root->AddComponent<PowerUpItem>();
}

// Builds the least a block needs here: a root named after its design, a child with the ItemsKeeper
// and, for an animated block, a path of three points, P0 to P2. `type` and `animated` are
// independent arguments, so the caller must pair them sensibly.
inline Block* MakeBlockTemplate(BlockName name, BlockType type, bool animated,
                                engine::GameObject* parent) {
    using engine::GameObject;
    GameObject* root = GameObject::Create(std::string(EnumName(name)), parent);
    auto* block = root->AddComponent<Block>();
    block->blockType = type;
    block->isAnimatedBlock = animated;
    GameObject::Create("items", root)->AddComponent<ItemsKeeper>();
    if (animated) {
        GameObject* path = GameObject::Create("Path", root);
        for (int i = 0; i < 3; ++i) GameObject::Create("P" + std::to_string(i), path);
    }
    return block;
}

// Easy section grids with every cell 0; tests write the cells they need.
inline std::shared_ptr<LevelSongItemsConfig> EmptyGrids() {
    return std::make_shared<LevelSongItemsConfig>();
}

class SpawningWorld : public ::testing::Test {
protected:
    // Declared first on purpose: members are initialised in order and `managers` below already
    // creates a game object. It is also destroyed last.
    engine::Runtime rt;
    engine::LogCapture log;
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    engine::GameObject* templates = nullptr;
    BlockLevelsManager* levels = nullptr;
    SpawnerManager* spawnerManager = nullptr;
    Floatwell::Core::StateManager* states = nullptr;
    Floatwell::Core::ScoreManager* score = nullptr;
    Spawner* spawner = nullptr;
    // Shared with the level built in SetUp, so cells written by Line afterwards reach the level
    // without rebuilding it.
    std::shared_ptr<LevelSongItemsConfig> grids = EmptyGrids();

    // Designs: DESIGN_1 straight, LOOP_SIMPLE long, POOL long.
    void SetUp() override {
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::Seed(7);
        SpawnPoolManager::Instance().Clear();
        templates = engine::GameObject::Create("Templates", managers);
        templates->SetActive(false);

        levels = engine::GameObject::Create("BlockLevelsManager", managers)
                     ->AddComponent<BlockLevelsManager>();
        levels->Init();
        auto level = std::make_shared<BlockLevel>();
        level->levelSongItemsConfig = grids;
        // Read once here; changing `difficulty` after SetUp no longer reaches the level.
        level->blockDifficulty = difficulty;
        level->waterMaterials = {std::make_shared<engine::Material>("water", "w")};
        level->slideMaterials = {std::make_shared<engine::Material>("slide", "s")};
        levels->easyBlockLevels = {level};
        // Comes after easyBlockLevels is filled, since the levels are built from that list.
        levels->BuildBlockLevels();
        levels->currentLevelIndex = 0;

        world::UseSceneRun(engine::Runtime::Current());
        states = engine::GameObject::Create("StateManager", managers)
                     ->AddComponent<Floatwell::Core::StateManager>();
        states->Init();
        states->AfterManagersInit();
        states->MakeCurrent(states->stateGame.get());

        score = engine::GameObject::Create("ScoreManager", managers)
                    ->AddComponent<Floatwell::Core::ScoreManager>();
        score->Init();
        // Set between Init and AfterManagersInit, and keyed by the coin pool's name.
        score->coinsData = {{"COIN", 1}};
        score->AfterManagersInit();

        spawnerManager =
            engine::GameObject::Create("SpawnerManager", managers)->AddComponent<SpawnerManager>();
        // The order matters to tests that index the list: spawnableUnits[0] is the coin.
        spawnerManager->spawnableUnits = {MakeItemTemplate(BlockItemType::COLLECTABLE, templates),
                                          MakeItemTemplate(BlockItemType::DAMAGING, templates),
                                          MakeItemTemplate(BlockItemType::POWER_UP, templates)};
        // One slot per BlockName, indexed by the enum's value. Designs that are not put below stay
        // null.
        spawnerManager->blockTemplates.assign(kBlockNameCount, nullptr);
        auto put = [&](BlockName name, BlockType type, bool animated) {
            Block* block = MakeBlockTemplate(name, type, animated, templates);
            // Only the LOOP_SINGLE design takes the test's ride; the others keep the one they were
            // created with.
            if (type == BlockType::LOOP_SINGLE && loopRide) block->ride = *loopRide;
            spawnerManager->blockTemplates[static_cast<size_t>(name)] = block;
        };
        put(BlockName::DESIGN_1, BlockType::NORMAL, false);
        put(BlockName::LOOP_SIMPLE, BlockType::LOOP_SINGLE, true);
        put(BlockName::POOL, BlockType::POOL, true);
        LevelSpawnerData data;
        // Level 0 may use just these three designs. A kind outside them, such as ARCH, has no
        // design to place, which spawner_test relies on.
        data.blockNames = {BlockName::DESIGN_1, BlockName::LOOP_SIMPLE, BlockName::POOL};
        spawnerManager->levelDatas = {data};
        // Templates and level data must be complete by now, because the pools are filled from them
        // during these two calls.
        spawnerManager->Init();
        spawnerManager->AfterManagersInit();

        spawner = engine::GameObject::Create("Spawner")->AddComponent<Spawner>();
    }

    void TearDown() override {
        // Clears through the common base class, which is why the list's type is written out. The
        // pools are emptied after the managers.
        for (auto* m : std::initializer_list<Floatwell::Utils::InitializableBehaviour*>{
                 levels, spawnerManager, states, score})
            m->Clear();
        SpawnPoolManager::Instance().Clear();
        Floatwell::Core::CurrentRun().spawner.Reset();
    }

    // The run's sequence, written by the test; `tables` is how many blocks' worth of entries the
    // level manager counts (three per table).
    void Sequence(std::initializer_list<BlockType> kinds) {
        // Replaces the whole sequence but leaves the spawner's blockTypeDataIndex alone, so a test
        // that lays out a second time resets that index to 0 itself. An empty list leaves no
        // entries.
        levels->levelBlockPartsDataInfo.clear();
        for (BlockType k : kinds) {
            BlockPartDataRuntimeInfo info;
            info.blockType = k;
            levels->levelBlockPartsDataInfo.push_back(info);
        }
    }
    // Writes lanes 0..4 of one line of easy grid `grid` as digits ("10201").
    void Line(int grid, int line, const char* digits) {
        // Needs at least five digits. Subtracting '0' turns a character into its cell value:
        // "10201" writes 1, 0, 2, 0, 1 to lanes 0 to 4. A line not written keeps its zeros.
        for (int lane = 0; lane < 5; ++lane)
            grids->slides[static_cast<size_t>(grid)].Set(lane, line, digits[lane] - '0');
    }

    // Positions in row order, oldest block first. Four NORMAL blocks from the default start give
    // -330, -30, 270, 570, a step of 300.
    std::vector<float> BlockZs() const {
        std::vector<float> zs;
        for (Block* b : spawner->blocks) zs.push_back(b->transform().position().z);
        return zs;
    }

    // A derived fixture can change this in its constructor, which runs before SetUp.
    BlockDifficulty difficulty = BlockDifficulty::EASY;
    // How the loop design rides, when a test sets it before the pools are filled.
    std::optional<BlockRide> loopRide;
};

}  // namespace spawning_test
