#pragma once
// One run of the app: the runtime, the save, the game's content and scenes, the headless script
// and the event log, driven one frame at a time by a host (the window or the headless loop).

#include <memory>
#include <optional>
#include "app/autoplay.hpp"
#include "app/options.hpp"
#include "app/recorder.hpp"
#include "app/script.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/settings.hpp"

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Sets everything up and starts the first scene; an exit code when the app cannot run.
    std::optional<engine::ExitCode> Start();
    // Runs one frame; false once the app should stop (see ExitCode). A script's "frame_time"
    // overrides `dt`.
    bool Frame(float dt);
    // Ends the run: writes the recording, if any. Returns the exit code.
    engine::ExitCode Finish();
    engine::ExitCode ExitCode() const { return exitCode_; }
    int frames() const { return frames_; }
    engine::Runtime& runtime() { return *runtime_; }
    const AppOptions& options() const { return options_; }
    // Whether a window draws the heavy effects: --heavy-effects, else the content's settings.
    content::HeavyEffects HeavyEffects() const;

private:
    // --level: the level is chosen once the main menu is showing and no load is under way.
    void ChooseLevelWhenMenuShows();
    void RecordHostChanges();

    AppOptions options_;
    std::unique_ptr<AutoplayBot> bot_;
    bool levelChosen_ = false;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<ScriptRunner> script_;
    InputRecorder recorder_;
    bool recordedFocus_ = true, recordedPause_ = false;
    std::unique_ptr<engine::LogSink> logEvents_;
    int stdoutSink_ = 0;
    int frames_ = 0;
    engine::ExitCode exitCode_ = engine::ExitCode::DONE;
};
