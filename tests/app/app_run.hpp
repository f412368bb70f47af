#pragma once
// A whole headless run of the app on a real save file in a fresh folder, for the app's tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("floatwell-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the app to the end of `script` and returns its exit code. `adjust` changes the
    // options; `afterStart` sees the app once it has started (before its first frame).
    int Run(const std::string& script, std::function<void(AppOptions&)> adjust = nullptr) {
        events = std::make_unique<engine::events::Capture>();
        const std::filesystem::path scriptFile = dir / "script.json";
        std::ofstream(scriptFile) << script;
        AppOptions options;
        options.headless = true;
        options.seed = 7;
        options.content = FLOATWELL_SOURCE_DIR "/content";
        options.resources = FLOATWELL_BINARY_DIR "/resources";
        options.save = (dir / "save.db").string();
        options.script = scriptFile.string();
        if (adjust) adjust(options);
        GameApp app(options);
        if (auto code = app.Start()) return engine::ToInt(*code);
        if (afterStart) afterStart(app);
        for (int frame = 0; app.Frame(frameTime ? frameTime(frame) : 1 / 60.f); ++frame) {
            if (afterFrame) afterFrame();
        }
        return engine::ToInt(app.ExitCode());
    }

    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> out;
        for (const auto& e : events->OfKind(engine::events::EventKind::SCENE))
            if (e.value("event", "") == "loaded") out.push_back(e.value("name", ""));
        return out;
    }
    int Stored(const std::string& key) {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        return store ? store->GetInt(key, -1) : -1;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::events::Capture> events;
    engine::LogCapture log;
    std::function<void(GameApp&)> afterStart;
    std::function<void()> afterFrame;
    // The length of each frame, as a window's clock gives it (none: 1/60 s each).
    std::function<float(int frame)> frameTime;
};

inline constexpr const char* kAcceptPrivacy =
    R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
                                                  {"wait_scene": "MainMenu"}, {"wait_frames": 10}])";
