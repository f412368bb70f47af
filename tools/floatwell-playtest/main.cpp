// floatwell-playtest: the designers' balance report. Plays levels headless with the autoplay bot,
// several at once, each in a process of its own (a level that crashes the game is reported, not
// fatal), and prints one line per level in level order and a summary. Exits 1 when an easy level
// is not finished: easy levels are the ones every player must be able to get through.

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/message_text.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/ui/level_choice.hpp"
#include "game/world/game_world.hpp"
#include "level_run.hpp"
#include "report.hpp"
#include "tools/cli_parse.hpp"

namespace {

// "0-24", "7", "0-4,10,20-22": the levels asked for, in order, each once.
std::optional<std::vector<int>> ParseLevels(const std::string& text, int count, std::string& why) {
    // One flag per level takes care of both order and repeats: with a count of 25, "3,0-4" sets
    // flags 0 to 4, and the list built from them below is 0, 1, 2, 3, 4.
    std::vector<bool> wanted(static_cast<size_t>(count), false);
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        int first = 0, last = 0;
        char dash = 0;
        std::stringstream one(part);
        // This fails on the empty part in "1,,2", on text that does not start with a number and on
        // a number too large for an int.
        if (!(one >> first)) {
            why = "\"" + engine::Excerpt(part) + "\" is not a level or a range like 0-24";
            return std::nullopt;
        }
        last = first;
        // After a lone "7" there is no character left to read, so the range stays 7 to 7. In
        // "3--5" the second dash is taken as the sign of `last`, giving -5, which the range test
        // below turns down.
        if (one >> dash) {
            if (dash != '-' || !(one >> last)) {
                why = "\"" + engine::Excerpt(part) + "\" is not a level or a range like 0-24";
                return std::nullopt;
            }
        }
        // After "0-24" the stream is at its end, but after "0-24x" the x is still waiting, and the
        // part is refused instead of being cut to 0-24.
        if (!one.eof() && one.peek() != EOF) {
            why = "\"" + engine::Excerpt(part) + "\" is not a level or a range like 0-24";
            return std::nullopt;
        }
        // This has to come before the flags are set, as it keeps both ends inside `wanted`. A
        // backward range such as 5-3 is refused here too.
        if (first < 0 || last >= count || first > last) {
            why = "\"" + engine::Excerpt(part) + "\" is outside the song list's levels 0 to " +
                  std::to_string(count - 1);
            return std::nullopt;
        }
        for (int i = first; i <= last; ++i) wanted[static_cast<size_t>(i)] = true;
    }
    std::vector<int> levels;
    for (int i = 0; i < count; ++i)
        if (wanted[static_cast<size_t>(i)]) levels.push_back(i);
    if (levels.empty()) {
        why = "no level asked for";
        return std::nullopt;
    }
    return levels;
}

// The cores this process may run on (taskset, a container's CPU set), not the machine's.
int CoresWeMayUse() {
    cpu_set_t set;
    // The call fails when the kernel's CPU mask is larger than cpu_set_t, and the count of online
    // cores is used instead. The floor of 1 matters: with 0 jobs the loop in main would start no
    // worker and never end.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

// A level whose process has not answered in this long is stuck inside a frame: it is stopped and
// reported, so one hang does not hold up the whole report.
constexpr double kWorkerWallSeconds = 900;

// One running child process and what it has printed so far. There is no destructor, so `pid` and
// `out` stay open until Collect closes the pipe and reaps the process, which must happen exactly
// once per worker.
struct Worker {
    pid_t pid = -1;
    int out = -1;  // the read end of its stdout
    int level = 0;
    std::string text;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // Set when main sends SIGKILL, so that Collect can tell a hang from a crash.
    bool killed = false;
};

// Starts this program again on one level; its result comes back as one JSON line on stdout.
std::optional<Worker> Spawn(const std::string& self, int level, const LevelRunOptions& base) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    // The new process sees nothing of `base`, so a setting that should reach the workers has to be
    // passed on here and be known to the option parser in main.
    std::vector<std::string> args = {self,
                                     "--worker",
                                     std::to_string(level),
                                     "--seed",
                                     std::to_string(base.seed),
                                     "--fps",
                                     std::to_string(base.fps),
                                     "--limit",
                                     std::to_string(base.limitSeconds)};
    if (!base.content.empty()) args.insert(args.end(), {"--content", base.content});
    if (!base.resources.empty()) args.insert(args.end(), {"--resources", base.resources});
    if (!base.songs.empty()) args.insert(args.end(), {"--songs", base.songs});
    if (base.onsets) args.push_back("--onsets");
    // These pointers lead into the strings of `args`, so `args` must not change from here until
    // execv.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::nullopt;
    }
    // The child only moves the pipe onto its stdout and replaces itself. If execv returns, it has
    // failed, and _exit leaves without running the parent's exit handlers or flushing its copied
    // buffers; Collect then reports exit 127.
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    // The parent must give up its copy of the write end: the read end reports the end of the
    // stream only when no process holds the other side. Closing it before the next fork also keeps
    // it out of later workers.
    close(pipeFds[1]);
    Worker w;
    w.pid = pid;
    w.out = pipeFds[0];
    w.level = level;
    return w;
}

// Closes the pipe, waits for the process and turns its text into a result. Main calls it once
// reading has ended, so the wait is normally short. A complete JSON line counts even if the
// process crashed afterwards; the exit status is looked at only without one.
LevelResult Collect(Worker& w) {
    close(w.out);
    int status = 0;
    waitpid(w.pid, &status, 0);
    LevelResult result;
    result.level = w.level;
    // Anything printed ahead of the JSON is skipped. Text cut off by a crash fails to parse, and
    // `result` then still holds the level set above.
    const auto line = w.text.find('{');
    if (line != std::string::npos) {
        try {
            result = LevelResult::FromJson(nlohmann::json::parse(w.text.substr(line)));
            return result;
        } catch (const nlohmann::json::exception&) {
        }
    }
    result.outcome = "broken";
    // This is tested before the signal, because a worker stopped by SIGKILL would otherwise be
    // reported as a crash.
    if (w.killed) {
        result.why = "the game hung (stopped after " +
                     std::to_string(static_cast<int>(kWorkerWallSeconds)) + " s)";
    } else if (WIFSIGNALED(status)) {
        result.why = "the game crashed (signal " + std::to_string(WTERMSIG(status)) + ", " +
                     strsignal(WTERMSIG(status)) + ")";
    } else {
        result.why = "the game gave no result (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    return result;
}

// On a terminal the line is redrawn in place. In a log file that would pile up, so there 25 levels
// give at most the lines for 10, 20 and 25.
void Progress(size_t done, size_t total, size_t running, int notFinished, bool tty) {
    if (tty) {
        std::fprintf(stderr, "\rplaytest: %zu of %zu levels done, %zu running, %d not finished ",
                     done, total, running, notFinished);
    } else if (done % 10 == 0 || done == total) {
        std::fprintf(stderr, "playtest: %zu of %zu levels done, %d not finished\n", done, total,
                     notFinished);
    }
    std::fflush(stderr);
}

}  // namespace

// Runs in two roles. With --worker it plays one level and prints JSON; otherwise it loads the
// content, keeps up to `jobs` such workers going, gathers their output through poll, prints the
// lines in order and judges the whole.
int main(int argc, char** argv) {
    CLI::App app{
        "Floatwell playtest: every level played by the autoplay bot, with a balance report"};
    LevelRunOptions base;
    std::string levelsText;
    int jobs = CoresWeMayUse();
    // Level 0 is a real level, so -1 marks a run that is not a worker.
    int worker = -1;
    app.add_option("--levels", levelsText, "levels to play, e.g. 0-24 or 3,7,10-12 (default all)");
    app.add_option("--jobs", jobs, "levels played at once (default: the cores we may use)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--seed", base.seed, "seed of each run's random source")->capture_default_str();
    app.add_option("--fps", base.fps, "frames per second of the simulated clock")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--limit", base.limitSeconds,
                   "simulated seconds after which a run counts as stuck")
        ->check(CLI::Range(10.0, 36000.0))
        ->capture_default_str();
    double require = 0;
    app.add_option("--require", require,
                   "exit 1 also when fewer than this percentage of the levels are finished")
        ->check(CLI::Range(0.0, 100.0));
    double maxBeatMedian = 25, maxBeatP90 = 50;
    app.add_option("--max-beat-median", maxBeatMedian,
                   "exit 1 when a difficulty's coins are further than this median from the beat "
                   "(ms)")
        ->capture_default_str();
    app.add_option("--max-beat-p90", maxBeatP90,
                   "exit 1 when a difficulty's 90th percentile from the beat is over this (ms)")
        ->capture_default_str();
    app.add_option("--content", base.content, "folder of authored content");
    app.add_option("--resources", base.resources, "folder of built resources");
    app.add_flag("--onsets", base.onsets,
                 "render each level's mix (--audio-wave, sounds off) and measure its beats "
                 "against the onsets aubio finds in it");
    std::string save;
    app.add_option("--save", save,
                   "a save whose own songs (the songs folder beside it) are played too, after the "
                   "catalogue's levels; each run still starts from a fresh save");
    app.add_option("--worker", worker, "play this one level and print its result as JSON")
        ->group("");
    app.add_option("--songs", base.songs, "the songs folder a worker plays")->group("");
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;
    // Only the songs folder is taken from the save, and it replaces a folder given with --songs.
    if (!save.empty()) base.songs = SongsFolderBeside(save);

    // The parent reads this from the pipe and looks for the first brace, so nothing containing one
    // may be printed to stdout before it.
    if (worker >= 0) {
        base.level = worker;
        std::cout << PlayLevel(base).ToJson().dump() << std::endl;
        return 0;
    }

    // The song list, to know how many levels there are and to check --levels against it. Its
    // errors, if any, go to the console.
    const std::string content =
        base.content.empty() ? engine::paths::DefaultContentDir() : base.content;
    const std::string resources =
        base.resources.empty() ? engine::paths::DefaultResourcesDir() : base.resources;
    if (!world::LoadContent({content, resources, "", base.songs})) {
        std::cerr << "floatwell-playtest: the content in " << content << " does not load\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    engine::Log::SetConsoleEnabled(false);
    const int count = Floatwell::Menus::LevelCount();
    std::string why;
    const auto levels = levelsText.empty()
                            ? ParseLevels("0-" + std::to_string(count - 1), count, why)
                            : ParseLevels(levelsText, count, why);
    if (!levels) {
        std::cerr << "floatwell-playtest: --levels " << levelsText << ": " << why << '\n';
        return engine::ToInt(engine::ExitCode::BAD_ARGUMENTS);
    }

    const std::string self = "/proc/self/exe";
    char path[4096];
    // readlink does not end the path with a null, so its length comes from `n`. If it fails, the
    // name the program was called by is used.
    const ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
    const std::string program = n > 0 ? std::string(path, static_cast<size_t>(n)) : argv[0];

    const auto start = std::chrono::steady_clock::now();
    const bool tty = isatty(STDERR_FILENO);
    std::map<int, LevelResult> results;
    std::vector<Worker> running;
    // `next` is the first level not yet started, `printed` counts the lines already out, and
    // `reported` is the number of results at the last progress message.
    size_t next = 0, printed = 0, reported = 0;
    int notFinished = 0;
    while (printed < levels->size()) {
        while (next < levels->size() && running.size() < static_cast<size_t>(jobs)) {
            if (auto w = Spawn(program, (*levels)[next], base)) {
                running.push_back(std::move(*w));
            } else {
                // The level still needs an entry in `results`, with the default outcome "broken":
                // the printing below waits for each level in turn and would otherwise never get
                // past this one.
                LevelResult failed;
                failed.level = (*levels)[next];
                failed.why = "could not start a process for it";
                results[failed.level] = failed;
            }
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.out, POLLIN, 0});
        // The timeout wakes the loop at least once a second, so the time limit below is checked
        // even while no worker writes. After an interrupted call the `revents` are still 0 and
        // nothing is read in this pass.
        if (!fds.empty() && poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
        for (Worker& w : running) {
            const double age =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - w.started).count();
            // This is real time, unlike --limit, which counts simulated seconds. The process has
            // not been reaped while it is in `running`, so its pid cannot have passed to another
            // one.
            if (!w.killed && age > kWorkerWallSeconds) {
                w.killed = true;
                kill(w.pid, SIGKILL);  // its pipe closes, and it is collected below
            }
        }
        // `fds[i]` belongs to `running[i]`. Going backwards keeps the two in step, since erasing
        // an entry moves only those after it, which have been dealt with.
        for (size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = read(running[i].out, buffer, sizeof buffer);
            // Output is taken as it arrives, one read per pass: a worker with more to say than the
            // pipe holds would block if it were read only after its exit. A read of 0 or an error
            // means the worker is done.
            if (got > 0) {
                running[i].text.append(buffer, static_cast<size_t>(got));
                continue;
            }
            LevelResult r = Collect(running[i]);
            // A worker that gave no JSON has no song name, so it is filled in from the content
            // loaded by this process.
            NameLevel(r);
            notFinished += r.outcome != "finished";
            results[r.level] = r;
            running.erase(running.begin() + static_cast<long>(i));
        }
        // Lines go out in level order, as soon as the next one in order is known.
        while (printed < levels->size() && results.count((*levels)[printed])) {
            // Wipes the progress line so that the result does not land on top of it; Progress
            // draws it again below.
            if (tty) std::fprintf(stderr, "\r\033[K");
            std::cout << LevelLine(results[(*levels)[printed]]) << std::endl;
            if (tty) Progress(results.size(), levels->size(), running.size(), notFinished, tty);
            ++printed;
        }
        if (results.size() != reported) {
            reported = results.size();
            Progress(reported, levels->size(), running.size(), notFinished, tty);
        }
    }
    if (tty) std::fprintf(stderr, "\r\033[K");

    std::vector<LevelResult> all;
    for (int level : *levels) all.push_back(results[level]);
    const Summary summary = Summary::Of(all);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With 3 levels and 8 jobs, no more than 3 could run at once, so 3 is shown.
    std::cout << SummaryLine(summary, wall, std::min(jobs, static_cast<int>(levels->size())))
              << std::endl;
    // On the beat, and every pool while the music still plays: a level that misses is content to
    // mend, like an easy level the bot cannot finish.
    bool onBeat = true;
    for (const std::string& line : BeatLines(summary)) std::cout << line << std::endl;
    for (const DifficultyFigures& d : summary.byDifficulty) {
        // Both limits must hold: with the defaults, a median of 20 ms and a 90th percentile of 60
        // ms fails.
        const bool close = d.beat.medianMs <= maxBeatMedian && d.beat.p90Ms <= maxBeatP90;
        // A difficulty without a single splash has no margin to judge and passes here. A margin of
        // exactly 0 counts as late.
        const bool inTime = d.splashes == 0 || d.leastMargin > 0;
        if (!close)
            std::cout << d.difficulty << ": the coins are off the beat (limits " << maxBeatMedian
                      << " ms median, " << maxBeatP90 << " ms p90)" << std::endl;
        if (!inTime) std::cout << d.difficulty << ": a pool comes after the music" << std::endl;
        onBeat = onBeat && close && inTime;
    }
    // The share is a fraction and --require a percentage: 0.85 becomes 85 and fails a requirement
    // of 90. The default of 0 asks for nothing.
    const bool enough = 100.0 * summary.FinishedShare() >= require;
    return summary.EasyAllFinished() && enough && onBeat ? 0 : 1;
}
