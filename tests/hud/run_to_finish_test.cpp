// The whole loop through the headless app: the bot plays level 0, the HUD shows the live score,
// progress and coins, each coin rings in the song's key, the finish screen shows the results,
// "Collect" banks the coins and offers the next song, and replay plays the level again.

#include <string>

#include "game/audio/sounds_in_key.hpp"
#include "game/content/level_content_problem.hpp"
#include "game/content/music_list_file.hpp"
#include "tests/app/app_run.hpp"

namespace {

class RunToFinishTest : public AppRunTest {
protected:
    // The texts of one dump, by object name (the last path element).
    static std::map<std::string, nlohmann::json> ObjectsOf(const nlohmann::json& dump) {
        std::map<std::string, nlohmann::json> out;
        for (const auto& o : dump["objects"]) {
            const std::string path = o.value("path", "");
            out[path.substr(path.rfind('/') + 1)] = o;
        }
        return out;
    }
};

TEST_F(RunToFinishTest, PlaysLevelZeroCollectsAndReplays) {
    // One app for the whole case: the privacy notice first, then the level as --level picks it.
    const std::string script = R"([
        {"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
        {"wait_event": {"kind": "player", "flag": "canMove", "value": true}, "timeout_frames": 3000},
        {"wait_frames": 900}, {"dump": "scene"},
        {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 90}, {"dump": "scene"},
        {"press": "noThanksButton"}, {"wait_frames": 200}, {"dump": "scene"},
        {"press": "replayButton"},
        {"wait_event": {"kind": "scene", "event": "loaded", "name": "GamePruebaLoop"}, "timeout_frames": 1200}])";
    ASSERT_EQ(Run(script,
                  [](AppOptions& o) {
                      o.level = 0;
                      o.autoplay = true;
                  }),
              0);
    const auto dumps = events->OfKind(engine::events::EventKind::DUMP);
    ASSERT_EQ(dumps.size(), 3u);

    auto run = ObjectsOf(dumps[0]);
    EXPECT_GT(std::stoi(run["scoreText"].value("text", "0")), 0) << "a live score";
    EXPECT_GT(run["TrackFill"].value("fill", 0.f), 0.f) << "a live progress bar";
    EXPECT_GT(std::stoi(run["runCoinsText"].value("text", "+0").substr(1)), 0)
        << "the run's coins so far";

    // Each coin rings on the frame it is taken, in the song's key (Sunny Splash is in C major,
    // the clip's own key), a step up the scale for each coin of the combo; the dive into the
    // pool splashes once.
    std::vector<std::pair<int, float>> rung, expected;
    int splashes = 0;
    bool finished = false;
    for (const auto& e : events->Events()) {
        const std::string kind = e.value("kind", "");
        if (kind == "scene" && e.value("name", "") == "FinalLevel") finished = true;
        if (finished) break;
        if (kind == "sound" && e.value("id", "") == "COIN")
            rung.emplace_back(e.value("frame", -1), e.value("pitch", 0.f));
        if (kind == "sound" && e.value("id", "") == "POOL_SPLASH") ++splashes;
        if (kind == "pickup" && e.value("tag", "") == "collectableItem")
            expected.emplace_back(
                e.value("frame", -1),
                PitchInKey(MusicalKey{0, false}, CoinDegree(e.value("combo", 0))));
    }
    ASSERT_GT(expected.size(), 20u);
    ASSERT_EQ(rung.size(), expected.size());
    for (size_t i = 0; i < rung.size(); ++i) {
        EXPECT_EQ(rung[i].first, expected[i].first) << "coin " << i;
        EXPECT_FLOAT_EQ(rung[i].second, expected[i].second) << "coin " << i;
    }
    EXPECT_EQ(splashes, 1);

    auto finish = ObjectsOf(dumps[1]);
    int coins = -1, best = -1;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        if (e.value("name", "") != "EARN_MONEY") continue;
        const auto& p = e["params"];
        EXPECT_EQ(p.value("REASON", ""), "LEVEL REWARD");
        EXPECT_EQ(p.value("Level", ""), "SUNNY_SPLASH");
        EXPECT_EQ(p.value("Difficulty", ""), "EASY");
        coins = std::stoi(p.value("MONEY_AMOUNT", "-1"));
    }
    for (const auto& e : events->OfKind(engine::events::EventKind::STORE))
        if (e.value("key", "") == "SUNNY_SPLASH_EASY_MAX_SCORE") best = e.value("value", -1);
    ASSERT_GT(coins, 0);
    ASSERT_GT(best, 0);
    EXPECT_EQ(finish["scoreText"].value("text", ""), std::to_string(best) + "<sprite=2>");
    EXPECT_EQ(finish["bestScoreText"].value("text", ""), "BEST: " + std::to_string(best));
    EXPECT_EQ(finish["earnedCoinsText"].value("text", ""), "+ " + std::to_string(coins));
    EXPECT_EQ(finish["videoRewardText"].value("text", ""), "+" + std::to_string(2 * coins));
    const int before = std::stoi(finish["totalCoinsText"].value("text", "-1"));
    EXPECT_EQ(Stored("COINS"), before + coins);

    LevelContentProblems problems;
    const auto songs = LoadMusicList(FLOATWELL_SOURCE_DIR "/content", problems);
    ASSERT_TRUE(songs);
    auto collected = ObjectsOf(dumps[2]);
    EXPECT_EQ(collected["totalCoinsText"].value("text", ""), std::to_string(before + coins));
    EXPECT_EQ(collected["track_titleText"].value("text", ""), songs->music.at(1).songName)
        << "the next song: level 1";

    int gameLoads = 0;
    for (const std::string& name : LoadedScenes()) gameLoads += name == "GamePruebaLoop";
    EXPECT_EQ(gameLoads, 2) << "the run, then the replay";
}

}  // namespace
