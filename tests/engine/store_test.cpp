#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fw_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
    engine::LogCapture log;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    {
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->Has("COINS"));
        EXPECT_TRUE(store->Set("COINS", 120));
        EXPECT_TRUE(store->Set("COINS", 70));
        EXPECT_TRUE(store->Set("LEVEL_1_MAX_SCORE", -5));
        EXPECT_TRUE(store->Delete("LEVEL_1_MAX_SCORE"));
        EXPECT_FALSE(store->Delete("LEVEL_1_MAX_SCORE"));
    }
    auto again = SqliteStore::Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Get("COINS"), 70);
    EXPECT_FALSE(again->Has("LEVEL_1_MAX_SCORE"));
}

TEST_F(SqliteStoreTest, KeysAreDataNeverSql) {
    auto store = SqliteStore::Open(path);
    const std::string nasty = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(store->Set(nasty, 1));
    ASSERT_TRUE(store->Set("COINS", 2));
    EXPECT_EQ(store->Get(nasty), 1);
    EXPECT_EQ(store->All().size(), 2u);
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseIsMovedAsideNotOverwritten) {
    fs::create_directories(dir);
    {
        std::ofstream junk(path);
        junk << "this is not a database, but it is somebody's file";
    }
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    int moved = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) {
            ++moved;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, but it is somebody's file");
        }
    }
    EXPECT_EQ(moved, 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
}

}  // namespace
