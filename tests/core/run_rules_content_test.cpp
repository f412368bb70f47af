// content/coins.json and content/power_ups.json: the shipped files load, and every way a
// designer can break them stops start-up with one line naming the file and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/content/json_file.hpp"
#include "game/content/run_rules_file.hpp"

namespace fs = std::filesystem;
using namespace Floatwell::Core;

namespace {

TEST(RunRulesContent, TheShippedFilesGiveOneCoinAndOneSmashingPowerUp) {
    // The macro expands to a string literal, which the compiler joins to "/content", so the test
    // loads the files under the source directory and not a copy made for it.
    const auto coins = content::LoadCoins(FLOATWELL_SOURCE_DIR "/content");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].name, "COIN");
    EXPECT_EQ(coins[0].amount, 1);
    const auto powerUps = content::LoadPowerUps(FLOATWELL_SOURCE_DIR "/content");
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_EQ(powerUps[0].powerUpType, PowerUpType::DESTROY_OBJECTS);
    EXPECT_GT(powerUps[0].timeToDisable, 0);
    EXPECT_FALSE(powerUps[0].powerUpSprite.empty());
}

// Gives each test a directory of its own to put broken files in. The process id in its name keeps
// test processes that run side by side apart, and TearDown removes it with whatever ErrorOf left
// there.
class BrokenRunRules : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("floatwell-rules-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The error text of loading `file` holding `text`, or "" when it loads.
    std::string ErrorOf(const std::string& file, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it. Opening truncates, so nothing of a longer text from
        // the case before stays behind.
        std::ofstream(dir / file) << text;
        try {
            if (file == "coins.json") {
                content::LoadCoins(dir.string());
            } else {
                content::LoadPowerUps(dir.string());
            }
        } catch (const content::ContentError& e) {
            // Only a ContentError becomes text; an exception of another type leaves the function
            // and fails the test.
            return e.what();
        }
        return {};
    }
    fs::path dir;
};

TEST_F(BrokenRunRules, EachFaultNamesTheFileAndTheField) {
    // A complete, valid entry: a text made of copies of it can only fail for how many there are or
    // for repeating a type.
    const std::string entry =
        R"({"powerUpType": "DESTROY_OBJECTS", "timeToDisable": 10, "powerUpSprite": "p", "initialAmount": 1, "buyPrice": 5})";
    struct Case {
        const char* file;
        std::string text;
        std::string expected;  // the end of the path and the field
    };
    // Five copies also repeat a type, yet the expected fault is the count, so the list's length
    // has to be checked before its entries are.
    const Case cases[] = {
        {"coins.json",
         R"({"coinsData": [{"name": "COIN", "amount": 1}, {"name": "COIN", "amount": 2}]})",
         "coins.json: field coinsData[1].name: \"COIN\" is listed twice"},
        {"coins.json", R"({"coinsData": [{"name": "COIN", "amount": -1}]})",
         "coins.json: field coinsData[0].amount: must be 0 or more, not -1"},
        // Taken once per coin, three times over on hard levels: a run's total must not wrap.
        {"coins.json", R"({"coinsData": [{"name": "COIN", "amount": 2147483647}]})",
         "coins.json: field coinsData[0].amount: must be at most 1000, not 2147483647"},
        {"coins.json", R"({"coinsData": [{"amount": 1}]})",
         "coins.json: field coinsData[0].name: is missing"},
        {"coins.json", R"({"coins": []})", "coins.json: field coinsData: is missing"},
        {"power_ups.json", "{\"powerUpsData\": [" + entry + ", " + entry + "]}",
         "power_ups.json: field powerUpsData[1].powerUpType: \"DESTROY_OBJECTS\" is listed twice"},
        {"power_ups.json",
         "{\"powerUpsData\": [" + entry + ", " + entry + ", " + entry + ", " + entry + ", " +
             entry + "]}",
         "power_ups.json: field powerUpsData: lists 5 power-ups; the save keeps the stock of at "
         "most 4"},
        {"power_ups.json", R"({"powerUpsData": [{"powerUpType": "NONE"}]})",
         "power_ups.json: field powerUpsData[0].powerUpType: expected DESTROY_OBJECTS"},
        {"power_ups.json",
         R"({"powerUpsData": [{"powerUpType": "DESTROY_OBJECTS", "timeToDisable": 10, "powerUpSprite": "p", "initialAmount": 1}]})",
         "power_ups.json: field powerUpsData[0].buyPrice: is missing"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.file, c.text);
        // Searched for and not compared whole, since the message also holds the temporary
        // directory's path, which differs from process to process.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    // The entry on its own loads, so the faults above come from what the cases did to it.
    EXPECT_EQ(ErrorOf("power_ups.json", "{\"powerUpsData\": [" + entry + "]}"), "");
}

}  // namespace
