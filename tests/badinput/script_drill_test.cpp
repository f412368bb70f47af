// Seeded damage to a headless script that uses every kind of step: each one is read as the
// numbers it holds or refused with one message (the app's bad-arguments exit), never a crash and
// never another number than the one written.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/script.hpp"
#include "content_folder.hpp"
#include "drill.hpp"
#include "mutation.hpp"

namespace fs = std::filesystem;

namespace {

// The scripts are picked in rotation, so 1500 cases give each of the three 500 damaged versions
// when the plan keeps this count and runs them all.
constexpr size_t kDefaultCases = 1500;

// Both accepted shapes are here: a bare list of steps and an object with a "steps" list. A case
// picks its script by index modulo the array's size, so adding or reordering entries makes an old
// case number damage another script.
const char* const kScripts[] = {
    R"([
  {"wait_scene": "MainMenu", "timeout_frames": 600},
  {"wait_frames": 10},
  {"wait_log": "Random seed: 7"},
  {"wait_state": "GAME"},
  {"wait_event": {"kind": "player", "flag": "canMove", "value": true}},
  {"press": "PlayButton"},
  {"press": "Row/Button", "timeout_frames": 30},
  {"drag": {"from": [270, 200], "to": [400, 200.5], "seconds": 0.5}},
  {"pointer": "down", "at": [100, 100]},
  {"pointer": "up", "at": [100, 100]},
  {"key": "Q"},
  {"focus": false},
  {"ad": "reward"},
  {"dump": "scene"},
  {"quit": true}
])",
    R"({"steps": [
  {"wait_frames": 0},
  {"drag": {"from": [0, 0], "to": [540, 960]}},
  {"ad": "banner_failed"},
  {"wait_event": {"kind": "music", "event": "play", "pitch": 1.25}},
  {"focus": true}
]})",
    // As --record writes a run.
    R"({"seed": "1650397022", "fps": 60, "steps": [
  {"at_frame": 0},
  {"pointer": "move", "at": [270.0, 480.0]},
  {"at_frame": 1},
  {"frame_time": 0.016807960346341133},
  {"pointer": "down", "at": [270.0, 100.5]},
  {"touch": "down", "id": 1, "at": [10, 20]},
  {"at_frame": 3},
  {"key_down": "Q"},
  {"key_up": "Q"},
  {"pause": true},
  {"pause": false},
  {"pointer": "up", "at": [300.25, 100.5]},
  {"at_frame": 4}
]})",
};

// Empty when the steps read back the numbers the file holds, else what differs.
std::string CheckSteps(const std::vector<ScriptStep>& steps, const std::string& text) {
    // The text is parsed a second time, apart from the loader, to have the written values to
    // compare with. A parse error here is not a std::invalid_argument, so the test reports a
    // script that loaded but is not JSON as an escaped exception.
    const nlohmann::json doc = nlohmann::json::parse(text);
    const nlohmann::json& list = doc.is_object() ? doc.at("steps") : doc;
    // The counts must match before the loop, because indexing a const list past its end is
    // undefined.
    if (list.size() != steps.size())
        return fmt::format("{} steps read from a list of {}", steps.size(), list.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& s = steps[i];
        const nlohmann::json& item = list[i];
        // Compares as doubles, so 10.5 read as 10 is a difference, and so is a quoted "10" that
        // was accepted as a number. Callers check contains() first, since operator[] on a const
        // object needs the key to exist.
        const auto differs = [](const nlohmann::json& written, double read) {
            return !written.is_number() || written.get<double>() != read;
        };
        if (item.contains("wait_frames") && differs(item["wait_frames"], s.frames))
            return fmt::format("step {}: wait_frames {} read as {}", i + 1,
                               item["wait_frames"].dump(), s.frames);
        if (item.contains("at_frame") && differs(item["at_frame"], s.frames))
            return fmt::format("step {}: at_frame {} read as {}", i + 1, item["at_frame"].dump(),
                               s.frames);
        // Only the range is checked, above 0 and up to 1, not equality with the written number. A
        // NaN passes both comparisons and is caught by the finite check below.
        if (item.contains("frame_time") && (s.seconds <= 0 || s.seconds > 1))
            return fmt::format("step {}: frames of {} s", i + 1, s.seconds);
        if (item.contains("timeout_frames") && differs(item["timeout_frames"], s.timeoutFrames))
            return fmt::format("step {}: timeout_frames {} read as {}", i + 1,
                               item["timeout_frames"].dump(), s.timeoutFrames);
        // Holds for every step, also one that names no timeout, so the default has to be at least
        // one frame too.
        if (s.timeoutFrames < 1)
            return fmt::format("step {}: a timeout of {}", i + 1, s.timeoutFrames);
        if (s.frames < 0) return fmt::format("step {}: waits {} frames", i + 1, s.frames);
        // Fields the step's kind does not use must be finite as well. This has to come before the
        // length check, whose comparisons are both false for a NaN.
        for (float v : {s.from.x, s.from.y, s.to.x, s.to.y, s.seconds})
            if (!std::isfinite(v))
                return fmt::format("step {}: holds a number that is not finite", i + 1);
        // A drag's length becomes a count of frames at up to 1000 frames a second.
        if (s.seconds < 0 || s.seconds * 1000.f > 2e9f)
            return fmt::format("step {}: lasts {} s", i + 1, s.seconds);
    }
    return {};
}

TEST(ScriptDrill, EveryDamagedScriptIsReadAsWrittenOrRefusedWithOneMessage) {
    const drill::Plan plan = drill::ReadPlan(kDefaultCases);
    const fs::path file =
        fs::temp_directory_path() / ("floatwell-badinput-script-" + std::to_string(::getpid()));
    drill::CaseNote::Install();
    int refused = 0, read = 0;
    // Each case seeds its own generator from the plan's seed and its index alone, so one case can
    // be replayed without running those before it.
    for (size_t index = 0; index < plan.cases; ++index) {
        if (!plan.Runs(index)) continue;
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateJson(kScripts[index % std::size(kScripts)], rng);
        const std::string label = fmt::format("script {}: {} [{}]", index % std::size(kScripts),
                                              damage.what, drill::Replay(plan, index));
        drill::CaseNote::Begin(label);
        drill::WriteDamaged(file, damage);
        std::string problem;
        // CheckSteps runs inside the try as well, so what it throws becomes a problem of this case
        // and the drill goes on. The std::invalid_argument handler must stand before the
        // std::exception one, its base class, or each refusal would count as a failure.
        try {
            problem = CheckSteps(LoadScriptFile(file.string()).steps, damage.text);
            ++read;
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            // One short line, whatever the script holds: its value is quoted in 80 characters.
            if (message.empty() || message.find('\n') != std::string::npos || message.size() > 1000)
                problem = "the message is not one short line: " + message.substr(0, 300);
            ++refused;
        } catch (const std::exception& e) {
            problem = std::string("an exception the app does not catch escaped: ") + e.what();
        } catch (...) {
            problem = "an exception of an unknown type escaped";
        }
        // An expectation rather than an assertion: one bad case does not stop the others, and the
        // temporary file is still removed after the loop.
        EXPECT_EQ(problem, "") << label;
        drill::CaseNote::End();
    }
    fs::remove(file);
    std::printf("script drill: %d refused, %d read (seed %llu)\n", refused, read,
                static_cast<unsigned long long>(plan.seed));
}

}  // namespace
