/*
 * Boots the whole game headless on a temporary save, lets a short script accept the privacy
 * notice, and hands control to the test once the main menu is showing. OpenMenu does this and
 * fills `menu` and `selector`, which the list, row and coin helpers read through, so it has to run
 * before them. Values given to Seed must be stored before OpenMenu, as the app opens the save
 * there. After that, game time passes only when a test steps frames.
 */
#pragma once
// The whole app on a fresh save, stopped on the main menu so a test can tap its parts directly
// and step frames itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/game_app.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/song_selector.hpp"

class MenuTest : public ::testing::Test {
protected:
    using MainMenu = Floatwell::Menus::MainMenu;
    using SongSelector = Floatwell::Menus::SongSelector;
    using SongSlot = Floatwell::Menus::SongSlot;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("floatwell-menus-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would bring its old save along.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The app goes first, while its save and script are still on disk; `menu` and `selector`
        // point into it and are dead from here.
        app.reset();
        std::filesystem::remove_all(dir);
    }

    // Stores `key` = `value` in the save before the app opens it.
    void Seed(const std::string& key, int value) {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set(key, value));
    }
    int Stored(const std::string& key) {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        // A save that can't be opened also reads as -1, the same value as the fallback for the
        // key.
        return store ? store->GetInt(key, -1) : -1;
    }

    // Starts the app, accepts the privacy notice and waits until the menu is showing.
    void OpenMenu() {
        // Created before the app, so the events of its start are captured too.
        events = std::make_unique<engine::events::Capture>();
        // The last step only waits, for far more frames than a test steps, so the script stays
        // busy and presses nothing more.
        std::ofstream(dir / "script.json")
            << R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "MainMenu"},
                   {"wait_frames": 100000, "timeout_frames": 200000}])";
        AppOptions options;
        options.headless = true;
        options.seed = 7;
        options.content = FLOATWELL_SOURCE_DIR "/content";
        options.resources = FLOATWELL_BINARY_DIR "/resources";
        options.save = (dir / "save.db").string();
        options.script = (dir / "script.json").string();
        app = std::make_unique<GameApp>(options);
        ASSERT_FALSE(app->Start());
        // Up to 3000 frames, 50 s of game time; an app that ends by itself on the way fails at
        // once.
        for (int i = 0; i < 3000 && !MenuShowing(); ++i) ASSERT_TRUE(app->Frame(kDt));
        ASSERT_TRUE(MenuShowing());
        Frames(5);
        engine::GameObject* canvas = engine::GameObject::Find("MainMenuCanvas");
        ASSERT_TRUE(canvas);
        menu = canvas->GetComponent<MainMenu>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->levelsScroll);
        selector = menu->levelsScroll->GetComponent<SongSelector>();
        ASSERT_TRUE(selector);
    }
    bool MenuShowing() const {
        engine::Scene* active = app->runtime().scenes().GetActiveScene();
        auto* scenes = Floatwell::Core::ScenesTransitionsManager::Instance();
        // The scene can be active while its transition is still running, so both must be settled.
        return active && active->name() == "MainMenu" && scenes && !scenes->IsLoading();
    }
    // Opens the song list and waits for its animation to end.
    void OpenList() {
        menu->OpenLevels();
        Seconds(0.5f);
        ASSERT_FALSE(menu->menuAnimationIsRunning);
        ASSERT_EQ(selector->songSlotList.size(), 75u);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(kDt);
    }
    // Rounds to the nearest whole frame: 0.22 s is 13.2 frames and steps 13.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    std::string CoinsText() const { return menu->coinsText->text; }
    // A row outside the list throws instead of reading past its end.
    SongSlot& Row(int r) { return *selector->songSlotList.at(static_cast<size_t>(r)); }

    static constexpr float kDt = 1 / 60.f;
    std::filesystem::path dir;
    std::unique_ptr<engine::events::Capture> events;
    engine::LogCapture log;
    std::unique_ptr<GameApp> app;
    // Both are found by OpenMenu and owned by the scene, so they last only as long as the main
    // menu does.
    MainMenu* menu = nullptr;
    SongSelector* selector = nullptr;
};
