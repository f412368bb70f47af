#include "app/game_app.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <random>

#include "app/ui_probe.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/paths.hpp"
#include "engine/ui/event_system.hpp"
#include "game/content/settings.hpp"
#include "game/core/save_salvage.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/ui/level_choice.hpp"
#include "game/ui/song_selector.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"

namespace {

// Log lines become "log" events, so a script's reader sees them in order with everything else.
class LogToEvents : public engine::LogSink {
public:
    LogToEvents() { engine::Log::AddSink(this); }
    ~LogToEvents() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel level, std::string_view text) override {
        engine::events::Event(engine::events::EventKind::LOG)
            .Field("level", engine::LogLevelName(level))
            .Field("text", text)
            .Emit();
    }
};

// One write(2) per event, the whole line at once: a tool reading the pipe live, or the file after
// the game was killed, sees every event up to the last one and never half a line.
void WriteLine(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // the reader went away; the game goes on without it
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    Finish();
    script_.reset();
    runtime_.reset();
    SetAdService(nullptr);
    logEvents_.reset();
    if (stdoutSink_) engine::events::RemoveSink(stdoutSink_);
}

std::optional<engine::ExitCode> GameApp::Start() {
    if (options_.events) {
        stdoutSink_ = engine::events::AddSink(
            [](const engine::events::Logged& e) { WriteLine(STDOUT_FILENO, e.terminated); });
        logEvents_ = std::make_unique<LogToEvents>();
    }

    Script script;
    if (!options_.script.empty()) {
        try {
            script = LoadScriptFile(options_.script);
        } catch (const std::invalid_argument& e) {
            std::cerr << e.what() << '\n';
            return engine::ExitCode::BAD_ARGUMENTS;
        }
    }

    if (options_.content.empty()) options_.content = engine::paths::DefaultContentDir();
    if (options_.resources.empty()) options_.resources = engine::paths::DefaultResourcesDir();
    if (options_.save.empty()) options_.save = engine::paths::DefaultSavePath();

    if (options_.songs.empty()) options_.songs = SongsFolderBeside(options_.save);
    world::WorldOptions wo{options_.content, options_.resources,
                           engine::paths::ParentDir(options_.save), options_.songs};
    // Content first: a bad file must stop the app before the save is touched.
    if (!world::LoadContent(wo)) return engine::ExitCode::BROKEN_CONTENT;
    if (options_.level) {
        if (auto problem = Floatwell::Menus::LevelIndexProblem(*options_.level)) {
            std::cerr << "--level " << *options_.level << ": " << *problem << '\n';
            return engine::ExitCode::BAD_ARGUMENTS;
        }
    }

    // A recording carries the seed of the run it replays; --seed still wins.
    if (script.seed && options_.seed && *script.seed != *options_.seed)
        engine::Log::Warning("The script was recorded with seed " + std::to_string(*script.seed) +
                             "; playing with --seed " + std::to_string(*options_.seed) +
                             ", so it may not replay the same run");
    uint64_t seed = options_.seed ? *options_.seed
                    : script.seed ? *script.seed
                                  : std::random_device{}();
    engine::Random::Seed(seed);
    engine::Log::Info("Random seed: " + std::to_string(seed));
    if (!options_.record.empty() && !recorder_.Open(options_.record, seed, options_.fps))
        return engine::ExitCode::OUTPUT_FAILED;

    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->app().screenWidth = options_.width;
    runtime_->app().screenHeight = options_.height;
    runtime_->app().safeArea = {0, 0, static_cast<float>(options_.width),
                                static_cast<float>(options_.height)};
    runtime_->app().fixedClock = options_.headless;
    if (options_.headless) {
        // Headless runs open nothing on the desktop; the request is reported instead.
        runtime_->urlOpener = [](const std::string& url) {
            engine::events::Event(engine::events::EventKind::OPEN_URL).Field("url", url).Emit();
            engine::Log::Info("Opening " + url);
            return true;
        };
    }
    engine::EnsureEventSystem(*runtime_);
    // Sphere casts and trigger entries for the run: the player, its reveal volume, the blocks.
    runtime_->AddSystem<engine::PhysicsSystem>();
    // Headless runs are silent unless asked for a WAV of their mix; window play uses the device.
    const engine::AudioOutputKind audio = !options_.audioWave.empty()
                                              ? engine::AudioOutputKind::Wave
                                          : options_.headless ? engine::AudioOutputKind::Null
                                                              : engine::AudioOutputKind::Device;
    engine::InstallAudio(*runtime_, audio, options_.audioWave);
    // A damaged save gives up what is still readable of the game's own keys, the best scores of
    // the player's own songs among them.
    if (auto store = engine::SqliteStore::Open(
            options_.save, {IsSaveEntryInRange, SaveKeys(world::MySongIds())})) {
        runtime_->SetStore(std::move(store));
    } else {
        engine::Log::Error("Error: playing without a save file; nothing will be kept");
    }

    // Our local ad service: filled on its own timings in a window, by the script headless or when
    // the script is a recording that carries the service's answers.
    auto ads = std::make_shared<LocalAdService>(
        content::CurrentSettings().adFill, options_.headless || script.AnswersForTheAdService());
    ads->onOwnAnswer = [this](ServiceAnswer answer) {
        recorder_.AdServiceAnswer(frames_, ServiceAnswerName(answer));
    };
    SetAdService(std::move(ads));
    world::Start(*runtime_, wo);

    if (!options_.script.empty()) {
        ScriptHooks hooks;
        hooks.pressPoint = [](const std::string& name) { return FindPressPoint(name); };
        hooks.answerAd = [](const std::string& what) {
            LocalAdService* ads = LocalAdService::Current();
            return !ads || ads->Answer(what);
        };
        hooks.serviceAnswer = [](const std::string& what) {
            LocalAdService* ads = LocalAdService::Current();
            if (const auto answer = ParseServiceAnswer(what); ads && answer) ads->Deliver(*answer);
        };
        script_ =
            std::make_unique<ScriptRunner>(std::move(script.steps), std::move(hooks), options_.fps);
        script_->onAdAnswered = [this](const std::string& answer) {
            recorder_.AdAnswer(frames_, answer);
        };
    }
    if (options_.autoplay) bot_ = std::make_unique<AutoplayBot>();
    return std::nullopt;
}

bool GameApp::Frame(float dt) {
    if (script_) script_->BeforeFrame(*runtime_);
    if (script_ && script_->TimedOut()) {
        exitCode_ = engine::ExitCode::SCRIPT_TIMED_OUT;
        return false;
    }
    if (script_ && script_->QuitRequested()) return false;
    if (bot_) bot_->BeforeFrame(*runtime_);
    if (script_ && script_->FrameTime()) dt = *script_->FrameTime();
    RecordHostChanges();
    runtime_->Frame(dt);
    recorder_.Frame(frames_, dt, runtime_->input().frameEvents());
    ChooseLevelWhenMenuShows();
    ++frames_;
    if (runtime_->QuitRequested()) return false;
    if (options_.frames >= 0) return frames_ < options_.frames;
    // A script without a frame budget ends the run when its last step is done.
    if (script_ && script_->Finished()) return false;
    return true;
}

content::HeavyEffects GameApp::HeavyEffects() const {
    if (options_.heavyEffects)
        if (auto named = content::HeavyEffectsNamed(*options_.heavyEffects)) return *named;
    return content::CurrentSettings().heavyEffects;
}

engine::ExitCode GameApp::Finish() {
    if (recorder_.IsOpen() && !recorder_.Finish(frames_) && exitCode_ == engine::ExitCode::DONE)
        exitCode_ = engine::ExitCode::OUTPUT_FAILED;
    return exitCode_;
}

// Focus and pause come from the host (the window, a script) between frames.
void GameApp::RecordHostChanges() {
    if (!recorder_.IsOpen()) return;
    if (runtime_->applicationFocused() != recordedFocus_) {
        recordedFocus_ = runtime_->applicationFocused();
        recorder_.Focus(frames_, recordedFocus_);
    }
    if (runtime_->applicationPaused() != recordedPause_) {
        recordedPause_ = runtime_->applicationPaused();
        recorder_.Pause(frames_, recordedPause_);
    }
}

void GameApp::ChooseLevelWhenMenuShows() {
    if (!options_.level || levelChosen_) return;
    engine::Scene* active = runtime_->scenes().GetActiveScene();
    if (!active || active->name() != Floatwell::Core::SceneNames::MainMenu) return;
    auto* transitions = Floatwell::Core::ScenesTransitionsManager::Instance();
    if (transitions && transitions->IsLoading()) return;
    levelChosen_ = true;
    engine::Log::Info("Choosing level " + std::to_string(*options_.level) + " (--level)");
    // Through the song list's row, as a tap would; straight to the level choice without one.
    if (!Floatwell::Menus::SongSelector::PlayRow(*options_.level))
        Floatwell::Menus::ChooseLevel(*options_.level);
}
