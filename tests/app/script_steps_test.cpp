// Script steps that read the game: the scene dump, waiting for an event, pressing by path.

#include "app/script.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_builder.hpp"
#include "tests/app/app_run.hpp"

namespace {

class ScriptStepsTest : public AppRunTest {
protected:
    // The first launch's acceptance, then `steps` on the menu.
    int RunOnMenu(const std::string& steps) {
        std::filesystem::remove(dir / "save.db");
        std::string script = kAcceptPrivacy;
        script.pop_back();
        return Run(script + ", " + steps + "]");
    }
    const nlohmann::json* Find(const nlohmann::json& objects, const std::string& path) const {
        for (const auto& o : objects)
            if (o.value("path", "") == path) return &o;
        return nullptr;
    }
};

TEST_F(ScriptStepsTest, TheDumpListsTheMenuInHierarchyOrderWithTextsAndStates) {
    ASSERT_EQ(RunOnMenu(R"({"dump": "scene"})"), 0);
    auto dumps = events->OfKind(engine::events::EventKind::DUMP);
    ASSERT_EQ(dumps.size(), 1u);
    const nlohmann::json& objects = dumps[0]["objects"];
    std::vector<std::string> paths;
    for (const auto& o : objects) paths.push_back(o["path"]);
    auto at = [&](const std::string& p) {
        return std::find(paths.begin(), paths.end(), p) - paths.begin();
    };
    // Parents before their children, siblings in order.
    EXPECT_LT(at("MainMenuCanvas"), at("MainMenuCanvas/Title"));
    EXPECT_LT(at("MainMenuCanvas/Coins"), at("MainMenuCanvas/Coins/coinsText"));
    EXPECT_LT(at("MainMenuCanvas/Coins/coinsText"), at("MainMenuCanvas/settingsButton"));
    ASSERT_LT(static_cast<size_t>(at("MainMenuCanvas/foldingButton/Icon")), paths.size());

    const auto* coins = Find(objects, "MainMenuCanvas/Coins/coinsText");
    ASSERT_TRUE(coins);
    EXPECT_EQ((*coins)["text"], "0 <sprite=0>");  // as written, tags included
    EXPECT_TRUE((*coins)["active"].get<bool>());
    EXPECT_EQ((*coins)["pos"].size(), 3u);
    const auto* settings = Find(objects, "MainMenuCanvas/foldingButton");
    ASSERT_TRUE(settings);
    EXPECT_TRUE((*settings)["interactable"].get<bool>());
    EXPECT_FALSE(settings->contains("text"));

    // The settings panel is built but closed: listed, not active.
    bool inactiveListed = false;
    for (const auto& o : objects) inactiveListed = inactiveListed || !o["active"].get<bool>();
    EXPECT_TRUE(inactiveListed);
}

TEST_F(ScriptStepsTest, WaitEventMatchesAnEventHoldingEveryFieldLoggedAfterTheStepBegins) {
    // From the first frame on a save that has accepted the notice: the wait ends as the menu
    // becomes the active scene, and the run with it.
    ASSERT_EQ(RunOnMenu(R"({"quit": true})"), 0);
    ASSERT_EQ(Run(R"([{"wait_event": {"kind": "scene", "event": "active", "name": "MainMenu"}}])"),
              0);
    int activeFrame = -1;
    for (const auto& e : events->OfKind(engine::events::EventKind::SCENE))
        if (e["event"] == "active" && e["name"] == "MainMenu") activeFrame = e["frame"];
    ASSERT_GE(activeFrame, 0);
    EXPECT_LE(events->Events().back()["frame"].get<int>(), activeFrame + 1);

    // Everything given must match: the kind alone is not enough.
    EXPECT_EQ(
        RunOnMenu(R"({"wait_event": {"kind": "scene", "name": "MainMenu", "event": "unloaded"},
                            "timeout_frames": 30})"),
        3);
    // An event logged before the step began does not count, even if it matches.
    EXPECT_EQ(RunOnMenu(R"({"wait_event": {"kind": "scene", "event": "loaded", "name": "Splash"},
                            "timeout_frames": 30})"),
              3);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error: script step 5 timed out after 30 frames"));
    EXPECT_EQ(RunOnMenu(R"({"wait_event": {"kind": "player", "flag": "canMove", "value": true},
                            "timeout_frames": 30})"),
              3);
}

// The fields are matched from the line as written: numbers by value, text however it had to be
// escaped, lists and objects whole, and a field the event lacks never matches.
TEST(WaitEventFields, AreComparedByValue) {
    using engine::events::Event;
    using engine::events::EventKind;
    const engine::events::Json params = {{"Level", "SUNNY_SPLASH"}, {"n", 2}};
    struct Case {
        const char* pattern;
        bool holds;
    };
    const Case cases[] = {
        {R"({"kind": "pickup", "combo": 3})", true},
        {R"({"combo": 3.0})", true},
        {R"({"combo": 4})", false},
        {R"({"x": -6})", true},
        {R"({"x": -6.5})", false},
        {R"({"tag": "coin \"gold\""})", true},
        {R"({"tag": "coin"})", false},
        {R"({"taken": true, "gone": null})", true},
        {R"({"taken": false})", false},
        {R"({"params": {"Level": "SUNNY_SPLASH", "n": 2}})", true},
        {R"({"params": {"Level": "SUNNY_SPLASH"}})", false},
        {R"({"missing": 1})", false},
        {R"({"kind": "block"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        engine::Runtime rt;
        ScriptRunner runner(ParseScript(nlohmann::json::parse(std::string(R"([{"wait_event": )") +
                                                              c.pattern + "}]")),
                            {}, 60);
        Event(EventKind::PICKUP)
            .Field("tag", "coin \"gold\"")
            .Field("x", -6.f)
            .Field("combo", 3)
            .Field("taken", true)
            .Field("gone", nullptr)
            .Field("params", params)
            .Emit();
        runner.BeforeFrame(rt);
        EXPECT_EQ(runner.Finished(), c.holds);
    }
}

// Each wait_log takes the first line with its text after the line its predecessor took, even one
// logged before the step came up; a line counts for one step only.
TEST(WaitLogLines, EachStepTakesTheNextLineAfterThePreviousOnes) {
    engine::Runtime rt;
    ScriptRunner runner(ParseScript(nlohmann::json::parse(
                            R"([{"wait_log": "a"}, {"wait_log": "a"}, {"wait_log": "b"}])")),
                        {}, 60);
    engine::Log::Info("b");
    engine::Log::Info("a");
    runner.BeforeFrame(rt);
    EXPECT_FALSE(runner.Finished());  // one "a" for two steps; the "b" came before it
    engine::Log::Info("a");
    runner.BeforeFrame(rt);
    EXPECT_FALSE(runner.Finished());
    engine::Log::Info("b");
    runner.BeforeFrame(rt);
    EXPECT_TRUE(runner.Finished());
}

TEST_F(ScriptStepsTest, PressByPathEndingTakesTheFirstWholeNameMatchInHierarchyOrder) {
    std::vector<std::string> clicked;
    bool built = false;
    afterFrame = [&] {
        auto* active = engine::Runtime::Current().scenes().GetActiveScene();
        if (built || !active || active->name() != "MainMenu") return;
        engine::GameObject* canvas = engine::GameObject::Find("MainMenuCanvas");
        if (!canvas) return;
        built = true;
        // First in the hierarchy, but its name only ends like the one asked for.
        const std::pair<const char*, float> rows[] = {{"XSong_Images: Sunny Splash", 500},
                                                      {"Song_Images: Sunny Splash", 0},
                                                      {"Song_Images: Sunny Splash", -500}};
        int index = 0;
        for (auto [name, y] : rows) {
            engine::GameObject* row = engine::ui::MakeObject(canvas, name);
            engine::ui::Rect(row)->Place({0.5f, 0.5f}, {0, y}, {600, 200});
            const std::string tag = std::to_string(index++);
            engine::ui::MakeButton(row, "Button", "Play",
                                   [&clicked, tag] { clicked.push_back(tag); });
        }
    };
    ASSERT_EQ(
        RunOnMenu(
            R"({"wait_frames": 90}, {"press": "Song_Images: Sunny Splash/Button"}, {"wait_frames": 5})"),
        0);
    EXPECT_EQ(clicked, std::vector<std::string>{"1"});
}

// A fixed wait is as long as it says: a long one is not cut short by the step timeout.
TEST_F(ScriptStepsTest, FixedWaitsNeverTimeOut) {
    int frames = 0;
    afterFrame = [&] { ++frames; };
    EXPECT_EQ(Run(R"([{"wait_frames": 40, "timeout_frames": 10}, {"at_frame": 60, "timeout_frames": 5}])"),
              0);
    // Frame 60 runs and ends the script; the 60 before it went on.
    EXPECT_EQ(frames, 60);
}

TEST_F(ScriptStepsTest, BadStepsAreRefusedWithTheStepNamed) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(R"([{"wait_frames": 1}, {"dump": "everything"}])"), 2);
    EXPECT_EQ(Run(R"([{"wait_event": {}}])"), 2);
    EXPECT_EQ(Run(R"([{"ad": "available"}, {"ad": "skip"}])"), 2);
    EXPECT_EQ(Run(R"([{"at_frame": -1}])"), 2);
    EXPECT_EQ(Run(R"([{"wait_frames": 1}, {"touch": "down", "at": [1, 2]}])"), 2);
    EXPECT_EQ(Run(R"([{"frame_time": 0}])"), 2);
    EXPECT_EQ(Run(R"({"seed": "12x", "steps": []})"), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script step 1: at_frame must be a frame number"), std::string::npos)
        << err;
    EXPECT_NE(err.find("script step 2: touch needs \"id\""), std::string::npos) << err;
    EXPECT_NE(err.find("script step 1: frame_time must be a number of seconds above 0"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("\"seed\" must be a whole number"), std::string::npos) << err;
    EXPECT_NE(err.find("script step 2: ad must be \"reward\""), std::string::npos) << err;
    EXPECT_NE(err.find("script step 2: dump must be \"scene\""), std::string::npos) << err;
    EXPECT_NE(err.find("script step 1: wait_event needs an object"), std::string::npos) << err;
}

}  // namespace
