// A scripted first session through the menus: the song list, a purchase and a level start.

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "tests/app/app_run.hpp"

namespace {

class MenuScriptTest : public AppRunTest {};

TEST_F(MenuScriptTest, AFreshSaveBuysLevelOneAndPlaysARowIntoTheGame) {
    {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("COINS", 130));
    }
    std::string script = kAcceptPrivacy;
    script.pop_back();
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
            if (path.rfind(images, 0) == 0 && path.find('/', images.size()) == std::string::npos)
                out.push_back(path.substr(images.size()));
        }
        return out;
    };
    // The first of each path in hierarchy order: level 0, then level 1.
    auto first = [&](const nlohmann::json& dump, const std::string& path) -> nlohmann::json {
        for (const auto& o : dump["objects"])
            if (o.value("path", "") == path) return o;
        return {};
    };
    const auto before = rows(dumps[0]);
    ASSERT_EQ(before.size(), 75u);
    EXPECT_EQ(before[0], "Song_Images: Sunny Splash");
    EXPECT_TRUE(
        first(dumps[0], images + "Song_Images: Sunny Splash/Play Image").value("active", false));
    EXPECT_FALSE(
        first(dumps[0], images + "Song_Images: Tide Pool Tango/Play Image").value("active", true));
    EXPECT_TRUE(
        first(dumps[1], images + "Song_Images: Tide Pool Tango/Play Image").value("active", false));

    EXPECT_EQ(Stored("COINS"), 30);
    EXPECT_EQ(Stored("TIDE_POOL_TANGO_EASY_PURCHASED"), 1);
    bool spent = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        const std::string line = e.dump();
        spent = spent ||
                (line.find("SPEND_MONEY") != std::string::npos &&
                 line.find("BUY LEVEL TIDE_POOL_TANGO WITH DIFFICULTY EASY") != std::string::npos);
    }
    EXPECT_TRUE(spent);
    const auto scenes = LoadedScenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "GamePruebaLoop");
}

}  // namespace
