/*
 * Construction boots the level, state and spawner managers in turn, fills the pools from the
 * shipped content, lays out the first blocks and places a camera. Destruction clears the managers,
 * the pools and the run's spawner. The pools and the current run are shared by the whole process,
 * so rows must not overlap. An engine::Runtime must exist first and outlive the row.
 */
#pragma once
// The shipped block and item templates of level 0's designs, pooled and laid out by a spawner
// as a run's first row, with items on every line, seen from the player's camera. What the look
// and draw-call checks look at.

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/world/art/art.hpp"
#include "game/world/scene_run.hpp"
#include "game/world/spawn_templates.hpp"

namespace spawning_test {

struct SlideRow {
    // Created before the constructor body runs, so the runtime has to be there already.
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    BlockLevelsManager* levels = nullptr;
    SpawnerManager* spawnerManager = nullptr;
    Floatwell::Core::StateManager* states = nullptr;
    Spawner* spawner = nullptr;
    engine::Camera* camera = nullptr;

    // `kinds`: the run's sequence; every level may use the shipped level 0 designs.
    explicit SlideRow(std::vector<BlockType> kinds) {
        // The pool manager is a singleton and may still hold pieces from an earlier test in this
        // process.
        SpawnPoolManager::Instance().Clear();
        levels = engine::GameObject::Create("BlockLevelsManager", managers)
                     ->AddComponent<BlockLevelsManager>();
        levels->Init();
        auto grids = std::make_shared<LevelSongItemsConfig>();
        // One string per line, one digit per lane. The six strings hold 3 + 2 + 0 + 3 + 4 + 1 = 13
        // filled cells and repeat three times over a grid's 18 lines. A block takes six lines,
        // hence the 13 items per block that look_test counts.
        const char* lines[] = {"10201", "01010", "00000", "20102", "11011", "00100"};
        for (auto& grid : grids->slides)
            for (int line = 0; line < 18; ++line)
                for (int lane = 0; lane < 5; ++lane)
                    grid.Set(lane, line, lines[line % 6][lane] - '0');
        auto level = std::make_shared<BlockLevel>();
        level->levelSongItemsConfig = grids;
        levels->easyBlockLevels = {level};
        levels->BuildBlockLevels();
        levels->currentLevelIndex = 0;

        world::UseSceneRun(engine::Runtime::Current());
        states = engine::GameObject::Create("StateManager", managers)
                     ->AddComponent<Floatwell::Core::StateManager>();
        states->Init();
        states->AfterManagersInit();

        spawnerManager =
            engine::GameObject::Create("SpawnerManager", managers)->AddComponent<SpawnerManager>();
        // Each of the 75 sets allows only NORMAL and POOL, so `kinds` should name no other kind.
        // FLOATWELL_SOURCE_DIR must be a string literal, since it is joined to "/content" by the
        // preprocessor.
        const SpawnerContent content = content::LoadSpawnerContent(
            FLOATWELL_SOURCE_DIR "/content",
            std::vector<std::set<BlockType>>(75, {BlockType::NORMAL, BlockType::POOL}));
        // Templates go in before Init and AfterManagersInit, which fill the pools from them.
        world::InstallSpawning(*spawnerManager, content);
        spawnerManager->Init();
        spawnerManager->AfterManagersInit();
        spawner = world::MakeSpawner();

        // Written by hand in place of a sequence built from the level's plan, and before the
        // layout that reads it. Entries beyond the initial blocks are left for recycling.
        for (BlockType k : kinds) {
            BlockPartDataRuntimeInfo info;
            info.blockType = k;
            info.waterMaterial = art::GetMaterial("water_lagoon");
            info.slideMaterial = art::GetMaterial("slide_coral");
            levels->levelBlockPartsDataInfo.push_back(info);
        }
        spawner->LayOutInitialBlocks();
        // Everything revealed, as it is once it has come near.
        for (Block* b : spawner->blocks)
            for (BlockItem* item : b->GetBlockItems())
                if (item->gameObject().childCount() > 0)
                    item->gameObject().GetChild(0)->SetActive(true);

        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->transform().SetPosition({0, 85, -74});
        eye->transform().SetEulerAngles({17.3f, 0, 0});
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 65.f;
    }
    ~SlideRow() {
        // The list's type is spelled out because the three pointers have different types and none
        // could be deduced.
        for (auto* m : std::initializer_list<Floatwell::Utils::InitializableBehaviour*>{
                 levels, spawnerManager, states})
            m->Clear();
        SpawnPoolManager::Instance().Clear();
        // The current run outlives this row, so it must not keep pointing at its spawner.
        Floatwell::Core::CurrentRun().spawner.Reset();
    }
};

}  // namespace spawning_test
