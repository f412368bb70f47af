// Blocks and items: the six lines a block lays out, the power-up roll, coins and the reveal
// volume.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particle_system.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/pool_splash.hpp"
#include "game/spawning/spawn_trigger.hpp"
#include "spawning_fixture.hpp"
#include "tests/support/player_controller_test_api.hpp"

using namespace spawning_test;

namespace {

// Drives blocks by hand and checks what they lay out. The fixture's set-up takes one straight
// block from the pool, and most tests then write rows of the line table, set a counter or state,
// and call that block directly, so the table has to be filled before the layout call that reads
// it. One test instead lets the spawner recycle forty blocks, to see the power-up rule over a
// whole run. The rest cover what happens to items after layout: collecting, returning to the pool,
// being revealed by the trigger volume, and the pool block's splash.
class BlockTest : public SpawningWorld {
protected:
    Block* block = nullptr;
    void SetUp() override {
        SpawningWorld::SetUp();
        Sequence({BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL,
                  BlockType::NORMAL, BlockType::NORMAL});
        auto* unit = spawnerManager->GetPooledSpawnUnit("DISEÑO_1", glm::vec3(0.f), false);
        block = dynamic_cast<Block*>(unit);
        // A unit of another class would leave block null. This fatal check in the set-up makes
        // GoogleTest skip the test body, so no test dereferences it.
        ASSERT_NE(block, nullptr);
        rt.Frame(1.f / 60.f);
    }
    // Tells the kinds apart by the item's class, not by a stored type. A type other than
    // COLLECTABLE or DAMAGING is counted as a power-up, and each match adds 1 because a bool
    // converts to 1.
    int CountOf(BlockItemType type) const {
        int n = 0;
        for (BlockItem* item : block->GetBlockItems()) {
            const bool match =
                type == BlockItemType::COLLECTABLE ? dynamic_cast<CollectableItem*>(item) != nullptr
                : type == BlockItemType::DAMAGING  ? dynamic_cast<DamagingItem*>(item) != nullptr
                                                   : dynamic_cast<PowerUpItem*>(item) != nullptr;
            n += match;
        }
        return n;
    }
};

TEST_F(BlockTest, TheFirstBlockOfATableShowsLines17To12AndTheNextStartsAtLine11) {
    for (int line = 0; line < 18; ++line) Line(0, line, "10000");
    block->BackToPoolItemsAndShowNewItems();
    EXPECT_EQ(block->lineCounterCached, 17);
    EXPECT_EQ(block->lineCounterBySlide, 6);
    ASSERT_EQ(block->GetBlockItems().size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const glm::vec3 at = block->GetBlockItems()[k]->transform().localPosition();
        EXPECT_FLOAT_EQ(at.z, 4.f + 8.f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(at.x, -12.f);
    }
    EXPECT_EQ(levels->lineCounter, 11);
    EXPECT_EQ(spawner->coinPositions.size(), 6u);

    block->BackToPoolItemsAndShowNewItems();
    EXPECT_EQ(block->lineCounterCached, 11);
    EXPECT_EQ(levels->currentBlockStepDataIndex, 0);  // wraps on a plan of no entries
}

// In a row, 1 is a coin, 2 an obstacle and 0 an empty lane, and lanes lie 6 apart from x -12 to
// 12. Row "10201" gives three items and the five "00200" rows one each, so eight in all. Counter 7
// would allow a power-up roll, but an obstacle fills the middle lane of each row.
TEST_F(BlockTest, ALineOfCoinObstacleCoinLeavesTheOtherLanesEmptyAndDoesNotRoll) {
    spawner->blocksCounter = 7;
    Line(0, 17, "10201");
    for (int line = 12; line < 17; ++line) Line(0, line, "00200");
    block->BackToPoolItemsAndShowNewItems();
    ASSERT_EQ(block->GetBlockItems().size(), 8u);
    EXPECT_FLOAT_EQ(block->GetBlockItems()[0]->transform().localPosition().x, -12.f);
    EXPECT_FLOAT_EQ(block->GetBlockItems()[1]->transform().localPosition().x, 0.f);
    EXPECT_FLOAT_EQ(block->GetBlockItems()[2]->transform().localPosition().x, 12.f);
    EXPECT_EQ(CountOf(BlockItemType::COLLECTABLE), 2);
    EXPECT_EQ(CountOf(BlockItemType::DAMAGING), 6);
    EXPECT_EQ(CountOf(BlockItemType::POWER_UP), 0);
    EXPECT_FALSE(block->hasPowerUp);
    // Laid out hidden: the reveal volume shows them.
    for (BlockItem* item : block->GetBlockItems())
        EXPECT_FALSE(item->gameObject().GetChild(0)->activeSelf());
}

// Tries each counter from 0 to 21 in all five lanes. Only 7, 14 and 21 in lane 2 may roll; 0
// divides by 7 as well, so the lower bound of 7 is what keeps it out.
TEST_F(BlockTest, ThePowerUpRollComesOnEverySeventhBlockInTheMiddleLaneOnce) {
    for (int counter = 0; counter <= 21; ++counter) {
        spawner->blocksCounter = counter;
        for (int lane = 0; lane < 5; ++lane) {
            block->hasPowerUp = false;
            block->GetBlockItems();
            // Items placed by earlier rounds stay on the block, so the checks compare the growth
            // in the count, not the count itself.
            const size_t before = block->GetBlockItems().size();
            // A limit of 0 always places: only the rule decides.
            block->ChooseItemDependingOnDifficulty(lane, 0);
            const bool rolls = counter >= 7 && counter % 7 == 0 && lane == 2;
            EXPECT_EQ(block->hasPowerUp, rolls) << "counter " << counter << " lane " << lane;
            EXPECT_EQ(block->GetBlockItems().size() - before, rolls ? 1u : 0u);
            if (rolls) {
                // Once per block: a second chance on the same block does nothing.
                block->ChooseItemDependingOnDifficulty(2, 0);
                EXPECT_EQ(block->GetBlockItems().size() - before, 1u);
            }
        }
    }
    // Not in the power-up state.
    states->MakeCurrent(states->statePowerUp.get());
    // Counter 14 in lane 2 would roll in the ordinary game state, so the current state is the one
    // thing left to stop it.
    spawner->blocksCounter = 14;
    block->hasPowerUp = false;
    block->ChooseItemDependingOnDifficulty(2, 0);
    EXPECT_FALSE(block->hasPowerUp);
}

// Here the spawner does the counting. Rows of "10001" leave the middle lane free on all lines of
// the thirty tables, so a block whose counter allows a roll finds an empty cell for it at once.
TEST_F(BlockTest, AcrossARunPowerUpsComeOnlyOnCountersSevenFourteenAndSoOn) {
    // Every middle cell empty: each rolling block rolls on its first line.
    for (int grid = 0; grid < 30; ++grid)
        for (int line = 0; line < 18; ++line) Line(grid, line, "10001");
    Sequence(std::initializer_list<BlockType>{});
    levels->levelBlockPartsDataInfo.resize(80);
    spawner->LayOutInitialBlocks();
    int powerUps = 0, rolled = 0;
    auto powerUpsOn = [](const Block* block) {
        int n = 0;
        for (BlockItem* item : block->GetBlockItems())
            n += dynamic_cast<PowerUpItem*>(item) != nullptr;
        return n;
    };
    for (int i = 0; i < 40; ++i) {
        spawner->MoveBlockToPool();
        Block* placed = spawner->blocks.back();
        // Seen without the reveal volume, a power-up is in place with its block; the other
        // items follow in the frames after.
        const int withTheBlock = powerUpsOn(placed);
        spawner->FinishLayingOut();
        const int counter = spawner->blocksCounter - 1;  // as it laid out its items
        const int here = powerUpsOn(placed);
        EXPECT_EQ(here, withTheBlock) << "counter " << counter;
        if (counter % 7 != 0 || counter < 7) {
            EXPECT_EQ(here, 0) << "counter " << counter;
            EXPECT_FALSE(placed->hasPowerUp);
        } else {
            EXPECT_TRUE(placed->hasPowerUp);
            // The flag says that the block has had its roll, not that an item came of it. A roll
            // may place nothing, so zero is accepted here and only the total over the run must
            // reach one.
            EXPECT_LE(here, 1);
            ++rolled;
        }
        powerUps += here;
    }
    EXPECT_EQ(rolled, 6);  // counters 7, 14, 21, 28, 35, 42 among 4..43
    EXPECT_GE(powerUps, 1);
}

// Items are reused, so the collected flag that blocks a second coin must be cleared on the way
// back to the pool; otherwise the same coin could not be collected on its next block.
TEST_F(BlockTest, ACoinCollectedTwiceAddsOnceAndIsFreshWhenItComesBack) {
    Line(0, 17, "10000");
    block->BackToPoolItemsAndShowNewItems();
    auto* coin = dynamic_cast<CollectableItem*>(block->GetBlockItems().at(0));
    ASSERT_NE(coin, nullptr);
    coin->Collect();
    coin->Collect();
    EXPECT_EQ(score->CurrentCoins, 1);
    EXPECT_TRUE(coin->hasBeenCollected);
    block->HideItems();
    EXPECT_FALSE(coin->hasBeenCollected);
    EXPECT_TRUE(coin->IsInPool());
    EXPECT_FLOAT_EQ(coin->transform().position().z, -100000.f);
}

TEST_F(BlockTest, AfterTheSongNoItemsAreLaidOut) {
    Line(0, 17, "11111");
    levels->songIsFinished = true;
    block->BackToPoolItemsAndShowNewItems();
    EXPECT_TRUE(block->GetBlockItems().empty());
}

TEST_F(BlockTest, TheRevealVolumeShowsItemsButNotPowerUpsDuringAPowerUp) {
    auto* volume = engine::GameObject::Create("SpawnTrigger")->AddComponent<SpawnTrigger>();
    struct Case {
        const char* pool;
        bool powerUpState;
        bool shown;
    };
    for (const Case& c : {Case{"COIN", false, true}, Case{"Obstacle", true, true},
                          Case{"Power_Up", false, true}, Case{"Power_Up", true, false}}) {
        // The two states are held as different classes, so one branch is cast to the base pointer
        // to give the conditional a common type.
        states->MakeCurrent(c.powerUpState
                                ? static_cast<Floatwell::Core::State*>(states->statePowerUp.get())
                                : states->stateGame.get());
        Unit* item = spawnerManager->GetPooledSpawnUnit(c.pool, glm::vec3(0.f), false);
        // Hidden first, so that finding the child active afterwards can only come from the trigger
        // call. The volume's handler is called directly and no physics step is needed.
        item->gameObject().GetChild(0)->SetActive(false);
        auto* collider = item->gameObject().AddComponent<engine::SphereCollider>();
        volume->OnTriggerEnter(*collider);
        EXPECT_EQ(item->gameObject().GetChild(0)->activeSelf(), c.shown) << c.pool;
        item->IsInPool(true);
    }
}

}  // namespace

namespace {

// The splash depth is local to the block: 330 on a pool placed at 1000 is world z 1330. The player
// at 1320 is short of it and at 1331 is past it, and the splash then takes the player's x of 4.
TEST_F(BlockTest, ThePoolSplashesOnceWhenThePlayerComesDownIntoIt) {
    auto* pool = dynamic_cast<Block*>(spawnerManager->GetPooledSpawnUnit("POOL", {}, false));
    ASSERT_NE(pool, nullptr);
    pool->transform().SetPosition({0.f, 0.f, 1000.f});
    auto* splash = pool->gameObject().AddComponent<PoolSplash>();
    splash->splashZ = 330.f;
    splash->splash = engine::GameObject::Create("Splash", &pool->gameObject())
                         ->AddComponent<engine::ParticleSystem>();
    splash->splash->bursts = {{0.f, 10}};
    engine::GameObject* player = engine::GameObject::Create("Player");
    auto* controller = player->AddComponent<PlayerController>();
    ASSERT_NE(Floatwell::Core::CurrentRun().player.Get(), nullptr);
    // The lower body, which cheers once Jelbo is in the water.
    auto body = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayerDef layer;
    layer.defaultState = "Idle";
    for (const char* name : {"Idle", "Jelbo_Happy"}) {
        engine::AnimatorStateDef state;
        state.name = name;
        layer.states.push_back(state);
    }
    body->layers.push_back(layer);
    engine::Animator* low =
        engine::GameObject::Create("JelboLow", player)->AddComponent<engine::Animator>();
    low->SetController(body);
    PlayerControllerTestApi::Parts(*controller).lowAnimator = low;

    player->transform().SetPosition({4.f, 0.f, 1320.f});
    rt.Frame(1.f / 60.f);
    EXPECT_FALSE(splash->hasSplashed);
    player->transform().SetPosition({4.f, 0.f, 1331.f});
    rt.Frame(1.f / 60.f);
    EXPECT_TRUE(splash->hasSplashed);
    EXPECT_TRUE(splash->splash->IsAlive());
    EXPECT_FLOAT_EQ(splash->splash->transform().position().x, 4.f);
    EXPECT_TRUE(low->GetCurrentAnimatorStateInfo(0).IsName("Jelbo_Happy"));
    // Placed again, it splashes again.
    pool->IsInPool(true);
    pool->IsInPool(false);
    EXPECT_FALSE(splash->hasSplashed);
}

}  // namespace

namespace {

TEST_F(BlockTest, ATableShorterThanABlocksLinesSaysOuchAndLaysOutWhatItHas) {
    ItemGrid shortTable(5, 4);
    shortTable.Set(0, 3, ItemCell::COLLECTABLE);
    shortTable.Set(4, 0, ItemCell::DAMAGING);
    levels->levelSongItemsConfigRef = &shortTable;
    levels->lineCounter = 3;
    block->BackToPoolItemsAndShowNewItems();
    EXPECT_EQ(log.Count("Ouch."), 10);  // lines -1 and -2, five lanes each
    EXPECT_EQ(block->GetBlockItems().size(), 2u);
    EXPECT_EQ(levels->lineCounter, -3);
    // The table is a local of this test, while the fixture and its level data live on into
    // tear-down, so the pointer must not outlast it.
    levels->levelSongItemsConfigRef = nullptr;
}

}  // namespace
