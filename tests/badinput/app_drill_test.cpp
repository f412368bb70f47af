// A sample of the drill's damage run through the real binary, as a player's shell would start
// it: damaged content ends in exit 0 or 1 (broken content) with a line naming the file, a damaged
// sound still starts the game, a damaged script ends in exit 0 or 2 (bad arguments). Never a
// signal, a hang or a sanitizer report.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app_process.hpp"
#include "content_folder.hpp"
#include "content_judge.hpp"
#include "drill.hpp"
#include "mutation.hpp"

namespace fs = std::filesystem;

namespace {

constexpr size_t kContentRuns = 30;
constexpr size_t kSoundRuns = 6;
constexpr size_t kScriptRuns = 8;
// Far from the in-process drills' cases, so the sample adds damage of its own.
constexpr size_t kFirstCase = 1000000;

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
        folder.Write(file, damage.text);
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
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage.text;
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

}  // namespace
