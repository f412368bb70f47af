// The spawn pools: oldest parked piece first, forced copies, re-parking, and the manager's
// pools and errors.

#include <gtest/gtest.h>

#include "spawning_fixture.hpp"

using namespace spawning_test;

namespace {

// Each test gets a fresh world: SetUp has already filled the pools, so the bodies start with one
// parked piece per template.
class PoolTest : public SpawningWorld {
protected:
    // Dereferences the result of Find directly, so `name` must be a pool that SetUp made. The
    // unknown name is tested through GetPooledSpawnUnit instead.
    SpawnPoolManager::SpawnableUnitsPool& Pool(const char* name) {
        return *SpawnPoolManager::Instance().Find(name);
    }
};

TEST_F(PoolTest, TheManagerMakesOneParkedPiecePerTemplateUnderPools) {
    for (const char* name : {"COIN", "Obstacle", "Power_Up", "DISEÑO_1", "LOOP_SIMPLE", "POOL"}) {
        auto* pool = SpawnPoolManager::Instance().Find(name);
        ASSERT_NE(pool, nullptr) << name;
        // Asserted rather than expected, because the next lines index piece 0.
        ASSERT_EQ(pool->pooledItems.size(), 1u) << name;
        EXPECT_TRUE(pool->pooledItems[0]->IsInPool());
        EXPECT_EQ(pool->pooledItems[0]->spawnId, name);
        EXPECT_EQ(pool->hierarchyParent->name(), std::string("Pool: ") + name);
        EXPECT_EQ(pool->hierarchyParent->parent()->name(), "Pools");
    }
    EXPECT_TRUE(spawnerManager->poolsReadyFirstTime);
}

// Traced: a goes out, then c and d are made. With a and d parked again they come back in that
// order, c is passed over because it is in play, and the next request finds nothing parked and
// appends a fourth.
TEST_F(PoolTest, TheOldestParkedPieceComesFirstThenANewOne) {
    auto& pool = Pool("COIN");
    Unit* a = pool.pooledItems[0];
    Unit* b = pool.GetItem({}, false);  // a new one: a was the only piece
    EXPECT_EQ(b, a);
    Unit* c = pool.GetItem({}, false);
    Unit* d = pool.GetItem({}, false);
    ASSERT_EQ(pool.pooledItems.size(), 3u);
    a->IsInPool(true);
    d->IsInPool(true);
    EXPECT_EQ(pool.GetItem({}, false), a);
    EXPECT_EQ(pool.GetItem({}, false), d);
    Unit* fourth = pool.GetItem({}, false);
    EXPECT_EQ(pool.pooledItems.size(), 4u);
    EXPECT_EQ(fourth, pool.pooledItems.back());
    EXPECT_FALSE(fourth->IsInPool());
    EXPECT_NE(c, fourth);
}

// A parked piece is available, so only the `true` argument explains the new one. The parked piece
// must stay untouched.
TEST_F(PoolTest, ForcingAlwaysMakesANewPieceInPlay) {
    auto& pool = Pool("Obstacle");
    Unit* parked = pool.pooledItems[0];
    Unit* forced = pool.GetItem({}, true);
    EXPECT_NE(forced, parked);
    EXPECT_FALSE(forced->IsInPool());
    EXPECT_TRUE(forced->gameObject().activeSelf());
    EXPECT_TRUE(parked->IsInPool());
}

// Callers of GetItem must be ready for null: here even the first unforced request gets it, along
// with a warning.
TEST_F(PoolTest, APoolThatMayNotGrowSaysSoAndGivesNothing) {
    SpawnPoolManager::SpawnableUnitsPool pool("Fixed", spawnerManager->spawnableUnits[0], 1, false);
    EXPECT_EQ(pool.GetItem({}, false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pool limit reached!"));
}

// DisableAllUnits goes by the parked flag, not by whether a piece is active: both pieces are
// active here, and only the flagged one is put away.
TEST_F(PoolTest, DisableAllUnitsReparksParkedPiecesAndLeavesPiecesInPlayAlone) {
    auto& pool = Pool("COIN");
    Unit* inPlay = pool.GetItem({}, false);
    inPlay->transform().SetPosition({6.f, 0.f, 120.f});
    Unit* parked = pool.GetItem({}, false);
    parked->IsInPool(true);
    // A parked piece that a scene change left visible somewhere.
    parked->gameObject().SetActive(true);
    parked->transform().SetPosition({0.f, 0.f, 40.f});

    SpawnPoolManager::Instance().DisableAllUnits();
    EXPECT_FALSE(parked->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(parked->transform().position().z, -100000.f);
    EXPECT_TRUE(inPlay->gameObject().activeSelf());
    EXPECT_EQ(inPlay->transform().position(), glm::vec3(6.f, 0.f, 120.f));
}

TEST_F(PoolTest, AnUnknownPoolIsASpawnError) {
    EXPECT_EQ(spawnerManager->GetPooledSpawnUnit("Nope", {}, false), nullptr);
    bool found = false;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test and the rest of the message stays free.
    for (const auto& line : log.Lines()) found |= line.text.rfind("Spawn error Nope _", 0) == 0;
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

TEST_F(PoolTest, PoolsAreReadyOnceAndFillingAgainAddsNoPools) {
    int ready = 0, afterLoad = 0;
    SpawnerManager::OnPoolsReady.push_back([&] { ++ready; });
    const size_t pools = SpawnPoolManager::Instance().spawnUnitsPools.size();
    spawnerManager->InitPools([&] { ++afterLoad; }, false);
    spawnerManager->InitPools([&] { ++afterLoad; }, true);
    // The list is static and the lambda refers to the local `ready`, so the entry must come off
    // before the test returns.
    SpawnerManager::OnPoolsReady.pop_back();
    // The first filling at boot raised it already.
    EXPECT_EQ(ready, 0);
    // Of the two calls, which differ only in their last argument, exactly one runs its callback.
    EXPECT_EQ(afterLoad, 1);
    EXPECT_EQ(SpawnPoolManager::Instance().spawnUnitsPools.size(), pools);
    EXPECT_EQ(Pool("COIN").pooledItems.size(), 1u);
}

}  // namespace
