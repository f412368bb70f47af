// A sample of the drill's damage run through the real binary, as a player's shell would start
// it: damaged content ends in exit 0 or 1 (broken content) with a line naming the file, a damaged
// sound still starts the game, a damaged script ends in exit 0 or 2 (bad arguments). Never a
// signal, a hang or a sanitizer report.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app_process.hpp"
#include "content_folder.hpp"
#include "content_judge.hpp"
#include "drill.hpp"
#include "engine/core/log.hpp"
#include "game/world/game_world.hpp"
#include "mutation.hpp"

namespace fs = std::filesystem;

namespace {

constexpr size_t kContentRuns = 30;
constexpr size_t kSoundRuns = 6;
constexpr size_t kScriptRuns = 8;
constexpr size_t kLevelRuns = 12;
// Damage tried per level run until one the loader lets through.
constexpr int kTriesPerRun = 8;
// Far from the in-process drills' cases, so the sample adds damage of its own.
constexpr size_t kFirstCase = 1000000;
// The level runs' cases, apart from the other samples' too.
constexpr size_t kLevelRunsFirstCase = 500000;

const std::string kResources = FLOATWELL_BINARY_DIR "/resources";

class AppDrill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(FLOATWELL_BINARY_DIR "/bin/floatwell"));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The parts of the contract every run keeps: it ended by itself, cleanly checked.
    static std::string Ended(const drill::AppRun& run) {
        if (run.timedOut) return "the app did not stop";
        if (!run.exited) return fmt::format("the app was ended by signal {}", run.code);
        if (drill::HasSanitizerReport(run.output)) return "a sanitizer reported a fault";
        return {};
    }

    std::vector<std::string> Args(const std::string& content, const std::string& resources) const {
        return {"--headless",
                "--content",
                content,
                "--resources",
                resources,
                "--save",
                (dir / "save.db").string(),
                "--seed",
                "7",
                "--frames",
                "30"};
    }

    const fs::path dir = fs::temp_directory_path() /
                         ("floatwell-badinput-app-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string output = (dir / "output.txt").string();
};

TEST_F(AppDrill, DamagedContentEndsInDoneOrBrokenContent) {
    const drill::Plan plan = drill::ReadPlan(kContentRuns, "FLOATWELL_MUTATION_APP_CASES");
    drill::ContentFolder folder("app");
    const std::vector<std::string>& files = folder.Files();
    for (size_t i = 0; i < plan.cases; ++i) {
        const size_t index = kFirstCase + i;
        if (!plan.Runs(index)) continue;
        const size_t file = (i * 7) % files.size();
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateJson(folder.Original(file), rng);
        const std::string label =
            fmt::format("{}: {} [{}]", files[file], damage.what, drill::Replay(plan, index));
        folder.Write(file, damage);
        fs::remove(dir / "save.db");
        const drill::AppRun run = drill::RunApp(Args(folder.Dir().string(), kResources), output);
        std::string problem = Ended(run);
        if (problem.empty() && run.code != 0 && run.code != 1)
            problem = fmt::format("exit code {}", run.code);
        if (problem.empty())
            problem = drill::JudgeContentLoad(
                files[file], run.code == 0,
                run.code == 0 ? std::vector<std::string>{} : drill::ErrorLines(run.output));
        // The save is not touched by a game that never started.
        if (problem.empty() && run.code == 1 && fs::exists(dir / "save.db"))
            problem = "broken content, yet the save file was created";
        EXPECT_EQ(problem, "") << label << "\n" << run.output.substr(0, 2000);
        folder.Restore(file);
    }
}

TEST_F(AppDrill, DamagedSoundsStillStartTheGame) {
    const drill::Plan plan = drill::ReadPlan(kSoundRuns, "FLOATWELL_MUTATION_APP_CASES");
    // The built resources, with the sounds copied so one can be damaged; the songs are linked.
    const fs::path resources = dir / "resources";
    fs::create_directories(resources / "Audio");
    fs::copy(kResources + "/Audio/Sounds", resources / "Audio" / "Sounds");
    fs::create_directory_symlink(kResources + "/Audio/Songs", resources / "Audio" / "Songs");
    std::vector<fs::path> sounds;
    for (const auto& entry : fs::directory_iterator(resources / "Audio" / "Sounds"))
        sounds.push_back(entry.path());
    std::sort(sounds.begin(), sounds.end());
    ASSERT_FALSE(sounds.empty());
    for (size_t i = 0; i < plan.cases; ++i) {
        const size_t index = kFirstCase + i;
        if (!plan.Runs(index)) continue;
        const fs::path& sound = sounds[(i * 5) % sounds.size()];
        const std::string original = drill::ReadFile(sound);
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateAudio(original, true, rng);
        const std::string label = fmt::format("{}: {} [{}]", sound.filename().string(), damage.what,
                                              drill::Replay(plan, index));
        std::ofstream(sound, std::ios::binary | std::ios::trunc) << damage.text;
        fs::remove(dir / "save.db");
        const drill::AppRun run =
            drill::RunApp(Args(FLOATWELL_SOURCE_DIR "/content", resources.string()), output);
        std::string problem = Ended(run);
        // A sound that cannot be read is reported and left out; the game plays on.
        if (problem.empty() && run.code != 0) problem = fmt::format("exit code {}", run.code);
        EXPECT_EQ(problem, "") << label << "\n" << run.output.substr(0, 2000);
        std::ofstream(sound, std::ios::binary | std::ios::trunc) << original;
    }
}

TEST_F(AppDrill, DamagedScriptsEndInDoneOrBadArguments) {
    const drill::Plan plan = drill::ReadPlan(kScriptRuns, "FLOATWELL_MUTATION_APP_CASES");
    const std::string script =
        R"([{"wait_frames": 5}, {"drag": {"from": [270, 200], "to": [400, 200], "seconds": 0.2}},
            {"pointer": "down", "at": [10, 10]}, {"pointer": "up", "at": [10, 10]},
            {"wait_event": {"kind": "scene"}, "timeout_frames": 20}, {"key": "Q"}, {"quit": true}])";
    const fs::path file = dir / "script.json";
    for (size_t i = 0; i < plan.cases; ++i) {
        const size_t index = kFirstCase + i;
        if (!plan.Runs(index)) continue;
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateJson(script, rng);
        const std::string label =
            fmt::format("script: {} [{}]", damage.what, drill::Replay(plan, index));
        drill::WriteDamaged(file, damage);
        fs::remove(dir / "save.db");
        std::vector<std::string> args = Args(FLOATWELL_SOURCE_DIR "/content", kResources);
        args.insert(args.end(), {"--script", file.string()});
        const drill::AppRun run = drill::RunApp(args, output);
        std::string problem = Ended(run);
        // Done, bad arguments, or a step that waited past its timeout.
        if (problem.empty() && run.code != 0 && run.code != 2 && run.code != 3)
            problem = fmt::format("exit code {}", run.code);
        EXPECT_EQ(problem, "") << label << "\n" << run.output.substr(0, 2000);
    }
}

// The song-list index of the level a damaged value belongs to: the first playing the song of
// `levels/NAME.json`, or the block plan's own level in block_levels.json.
std::optional<int> LevelOf(const std::string& file, const std::string& pointer,
                           const std::string& original, const std::string& musicList) {
    const nlohmann::json music = nlohmann::json::parse(musicList).at("music");
    const auto find = [&](const std::string& key, const std::string& value,
                          const std::string& difficulty) -> std::optional<int> {
        for (size_t i = 0; i < music.size(); ++i)
            if (music[i].value(key, "") == value &&
                (difficulty.empty() || music[i].value("difficulty", "") == difficulty))
                return static_cast<int>(i);
        return std::nullopt;
    };
    if (file == "levels/block_levels.json") {
        // "/easyBlockLevels/3/blockPartsDatas/0/probability" belongs to "/easyBlockLevels/3".
        nlohmann::json::json_pointer level(pointer);
        while (!level.parent_pointer().parent_pointer().empty()) level = level.parent_pointer();
        const nlohmann::json doc = nlohmann::json::parse(original);
        if (level.empty() || !doc.contains(level) || !doc.at(level).is_object())
            return std::nullopt;
        const nlohmann::json& entry = doc.at(level);
        return find("id", entry.value("song", ""), entry.value("blockDifficult", ""));
    }
    const std::string prefix = "levels/";
    if (file.rfind(prefix, 0) != 0) return std::nullopt;
    return find("fileName", file.substr(prefix.size(), file.size() - prefix.size() - 5), "");
}

// Damage the loader lets through must still make a level the bot can play: a run reads the
// numbers of the block plans, designs, grids, coins and power-ups, which loading only checks.
TEST_F(AppDrill, DamagedContentThatLoadsStillPlaysALevel) {
    const drill::Plan plan = drill::ReadPlan(kLevelRuns, "FLOATWELL_MUTATION_APP_CASES");
    drill::ContentFolder folder("level");
    std::vector<size_t> runFiles;
    size_t musicFile = 0, blockLevels = 0;
    for (size_t f = 0; f < folder.Files().size(); ++f) {
        const std::string& name = folder.Files()[f];
        if (name == "music.json") musicFile = f;
        if (name == "levels/block_levels.json") blockLevels = f;
        if (name.rfind("levels/", 0) == 0 || name.rfind("blocks/", 0) == 0 ||
            name == "spawner_levels.json" || name == "coins.json" || name == "power_ups.json" ||
            name == "songs.json")
            runFiles.push_back(f);
    }
    const size_t levels = nlohmann::json::parse(folder.Original(musicFile)).at("music").size();
    const fs::path script = dir / "accept.json";
    std::ofstream(script) << R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
                                 {"wait_frames": 100000, "timeout_frames": 100000}])";
    engine::Log::SetConsoleEnabled(false);
    for (size_t i = 0; i < plan.cases; ++i) {
        const size_t index = kFirstCase + kLevelRunsFirstCase + i;
        if (!plan.Runs(index)) continue;
        // Every other run damages the block plans, the richest file in numbers a run reads.
        const size_t file = i % 2 == 0 ? blockLevels : runFiles[(i * 11) % runFiles.size()];
        const std::string& name = folder.Files()[file];
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        drill::Mutated damage;
        bool loads = false;
        for (int attempt = 0; attempt < kTriesPerRun && !loads; ++attempt) {
            damage = i % 4 < 3 ? drill::MutateJsonNumber(folder.Original(file), rng)
                               : drill::MutateJson(folder.Original(file), rng);
            folder.Write(file, damage);
            engine::LogCapture quiet;
            world::WorldOptions options{folder.Dir().string(), kResources, dir.string(), {}};
            loads = world::LoadContent(options);
        }
        if (!loads) {
            folder.Restore(file);
            continue;
        }
        const int level =
            LevelOf(name, damage.at, folder.Original(file), folder.Original(musicFile))
                .value_or(static_cast<int>(rng.Below(levels)));
        const std::string label = fmt::format("{}: {}, level {} [{}]", name, damage.what, level,
                                              drill::Replay(plan, index));
        fs::remove(dir / "save.db");
        std::vector<std::string> args = Args(folder.Dir().string(), kResources);
        args.back() = "3000";  // --frames: the menus, then 40 seconds of the run
        args.insert(args.end(),
                    {"--level", std::to_string(level), "--autoplay", "--script", script.string()});
        const drill::AppRun run = drill::RunApp(args, output, 60);
        std::string problem = Ended(run);
        if (problem.empty() && run.code != 0) problem = fmt::format("exit code {}", run.code);
        // A routine that threw (bad_alloc from a count nobody bounded) is logged and the run goes
        // on without it: still a fault of the content's checks.
        for (const std::string& line : drill::ErrorLines(run.output))
            if (problem.empty()) problem = "the run logged: " + line;
        EXPECT_EQ(problem, "") << label << "\n" << run.output.substr(0, 2000);
        folder.Restore(file);
    }
}

}  // namespace
