// A scripted first session through the menus: the song list, a purchase and a level start.

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "tests/app/app_run.hpp"
#include "tests/support/player_controller_test_api.hpp"

namespace {

// Plays whole sessions from JSON scripts and judges them by what they leave behind. Each test
// takes the steps that accept the privacy notice, adds its own and expects Run to return 0. It
// then reads the captured events, the list of loaded scenes and the values in the save. Starting
// coins must be stored before Run; what exists only during play, such as the player's float, has
// to be noted from the afterFrame hook.
class MenuScriptTest : public AppRunTest {};

TEST_F(MenuScriptTest, AFreshSaveBuysLevelOneAndPlaysARowIntoTheGame) {
    {
        // The inner scope closes this store before the app opens the same file.
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("COINS", 130));
    }
    std::string script = kAcceptPrivacy;
    // Drops the closing bracket of the JSON array, so the steps below can follow with a comma and
    // close it again.
    script.pop_back();
    // The row is pressed twice: the first press buys the level, the second plays it. The scene is
    // dumped before and after the purchase, to compare the row's two states.
    ASSERT_EQ(
        Run(script +
            R"(, {"wait_frames": 30}, {"press": "levelsButton"}, {"wait_frames": 40}, {"dump": "scene"},
                              {"press": "Song_Images: Tide Pool Tango/Button"}, {"wait_frames": 40},
                              {"dump": "scene"},
                              {"press": "Song_Images: Tide Pool Tango/Button"},
                              {"wait_scene": "GamePruebaLoop"}])"),
        0);

    auto dumps = events->OfKind(engine::events::EventKind::DUMP);
    ASSERT_EQ(dumps.size(), 2u);
    const std::string images = "MainMenuCanvas/levelsScroll/Viewport/Content/Layers: TopImages/";
    auto rows = [&](const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (const auto& o : dump["objects"]) {
            const std::string path = o.value("path", "");
            // Keeps the direct children only: the path must start with the prefix and have no
            // further slash. "Song_Images: Sunny Splash" stays, while its child "Song_Images:
            // Sunny Splash/Play Image" is left out.
            if (path.rfind(images, 0) == 0 && path.find('/', images.size()) == std::string::npos)
                out.push_back(path.substr(images.size()));
        }
        return out;
    };
    // The first of each path in hierarchy order: level 0, then level 1.
    auto first = [&](const nlohmann::json& dump, const std::string& path) -> nlohmann::json {
        for (const auto& o : dump["objects"])
            if (o.value("path", "") == path) return o;
        // No match gives a null value, on which value() throws, so a missing object fails the test
        // instead of passing on a default.
        return {};
    };
    const auto before = rows(dumps[0]);
    ASSERT_EQ(before.size(), 75u);
    EXPECT_EQ(before[0], "Song_Images: Sunny Splash");
    // The defaults in these checks are the opposite of what is expected, so an object without an
    // "active" field fails too.
    EXPECT_TRUE(
        first(dumps[0], images + "Song_Images: Sunny Splash/Play Image").value("active", false));
    EXPECT_FALSE(
        first(dumps[0], images + "Song_Images: Tide Pool Tango/Play Image").value("active", true));
    // The same image that was hidden in the first dump: buying the level is what shows it.
    EXPECT_TRUE(
        first(dumps[1], images + "Song_Images: Tide Pool Tango/Play Image").value("active", false));

    // The level cost 100 of the 130 coins; the second press took nothing more.
    EXPECT_EQ(Stored("COINS"), 30);
    EXPECT_EQ(Stored("TIDE_POOL_TANGO_EASY_PURCHASED"), 1);
    bool spent = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        const std::string line = e.dump();
        // Both texts have to be in the same event; found in two separate ones, they would not
        // count.
        spent = spent ||
                (line.find("SPEND_MONEY") != std::string::npos &&
                 line.find("BUY LEVEL TIDE_POOL_TANGO WITH DIFFICULTY EASY") != std::string::npos);
    }
    EXPECT_TRUE(spent);
    const auto scenes = LoadedScenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "GamePruebaLoop");
}

// Leaving for the room while a tapped song waits its 0.3 s (the list closed in 0.2 s, STYLE tapped
// right after): the level start holds, the room never loads and the menu is left once, for the
// run.
TEST_F(MenuScriptTest, APendingLevelStartRefusesTheRoom) {
    std::string script = kAcceptPrivacy;
    script.pop_back();
    // The 12 frames let the list close but end before the song's wait does, so the room button is
    // tapped with the start still pending. The last 120 frames give a late scene load time to show
    // up in the counts.
    ASSERT_EQ(Run(script + R"(, {"wait_frames": 30}, {"press": "levelsButton"}, {"wait_frames": 40},
        {"press": "Song_Images: Sunny Splash/Button"}, {"press": "closeLevelsButton"},
        {"wait_frames": 12}, {"press": "customButton"}, {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 120}])"),
              0);
    const auto loads = LoadedScenes();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "Customization"), 0);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "GamePruebaLoop"), 1);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "GamePruebaLoop");
}

// The rest of a first session: a video level unlocked by watching a rewarded video, a float
// bought in the customisation room, and that float worn in the next run.
TEST_F(MenuScriptTest, AVideoUnlocksALevelAndABoughtFloatIsWornInTheNextRun) {
    constexpr int kCoins = 100000;
    {
        // Closed again at the end of the scope, before Run starts the app on this save.
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("COINS", kCoins));
    }
    // Which catalogue float the run's player rides in, read while the run is there.
    int wornInRun = -1, price = -1;
    // The player and its renderer are gone once Run returns, so the hook copies out plain numbers
    // while they exist.
    afterFrame = [&] {
        const auto& floats = world::FloatCatalogue().info;
        // The catalogue may still be empty in the early frames; the price is taken once a third
        // float is there.
        if (floats.size() > 2) price = floats[2].price;
        PlayerController* player = Floatwell::Core::CurrentRun().player.Get();
        // Outside a run there is no player, and the last index seen is kept.
        if (!player) return;
        const engine::MeshRenderer* ring = PlayerControllerTestApi::Parts(*player).floatRenderer;
        if (!ring) return;
        const auto worn = ring->sharedMaterial();
        // The float is recognised by its material being the catalogue's own, which turns what is
        // worn into an index.
        for (size_t i = 0; i < floats.size(); ++i)
            if (floats[i].material == worn) wornInRun = static_cast<int>(i);
    };
    std::string script = kAcceptPrivacy;
    script.pop_back();
    // The reward is sent only after the row's press has asked for the video. In the room, two
    // presses to the right go from float 0 to float 2, the one then bought.
    ASSERT_EQ(Run(script + R"(, {"ad": "available"}, {"wait_frames": 10},
        {"press": "levelsButton"}, {"wait_frames": 40},
        {"press": "Song_Images: Floatie Funk/Button"}, {"wait_frames": 10}, {"ad": "reward"},
        {"wait_frames": 60}, {"press": "closeLevelsButton"}, {"wait_frames": 30},
        {"press": "customButton"}, {"wait_scene": "Customization"}, {"wait_frames": 60},
        {"press": "floatsButton"}, {"wait_frames": 10}, {"press": "rightButton"},
        {"wait_frames": 10}, {"press": "rightButton"}, {"wait_frames": 10},
        {"press": "purchaseButton"}, {"wait_frames": 60}, {"press": "backButton"},
        {"wait_scene": "MainMenu"}, {"wait_frames": 30}, {"press": "levelsButton"},
        {"wait_frames": 40}, {"press": "Song_Images: Sunny Splash/Button"},
        {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 30}])"),
              0);
    EXPECT_EQ(Stored("FLOATIE_FUNK_EASY_PURCHASED"), 1) << "unlocked by the video";
    // The purchase key counts from 1 and the part index from 0, so FLOAT_3 and index 2 are the
    // same float.
    EXPECT_EQ(Stored("FLOAT_3_PURCHASED"), 1);
    EXPECT_EQ(Stored("FLOAT_PART_INDEX"), 2);
    // Without a real price the coin check below would compare against kCoins + 1.
    ASSERT_GT(price, 0);
    // Only the float was paid for in coins; the level unlocked by the video cost none.
    EXPECT_EQ(Stored("COINS"), kCoins - price);
    EXPECT_EQ(wornInRun, 2) << "the bought float rides in the run";
    bool rewarded = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::AD))
        rewarded = rewarded || e.value("event", "") == "rewarded_video_rewarded";
    EXPECT_TRUE(rewarded);
}

}  // namespace
