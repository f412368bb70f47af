// floatwell-synth: composes and renders the game's song and sound catalogue.
//
//   floatwell-synth --content DIR --out DIR [--only ID] [--seconds S] [--jobs N] [--wav]
//                   [--report]
//
// Reads DIR/songs.json and DIR/sounds.json and writes OUT/Audio/Songs/<fileName>.ogg and
// OUT/Audio/Sounds/<fileName>.ogg. Every file depends only on its own entry, so the output is
// the same whatever the number of jobs.

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/core/log.hpp"
#include "engine/core/message_text.hpp"
#include "engine/core/number_text.hpp"
#include "engine/platform/exit_code.hpp"
#include "tools/cli_parse.hpp"
#include "tools/songsynth/io/audio_files.hpp"
#include "tools/songsynth/mix/report.hpp"
#include "tools/songsynth/render.hpp"

namespace fs = std::filesystem;
using namespace songsynth;

namespace {

struct Options {
    fs::path content;
    fs::path out;
    // Empty means the whole catalogue.
    std::string only;
    // Stays 0 unless --seconds is given, as the option accepts positive numbers only.
    double seconds = 0.0;
    // 0 means DefaultJobs() decides.
    int jobs = 0;
    bool wav = false;
    bool report = false;
};

// The cores this process may run on: in a container or under taskset that can be fewer than
// the machine has.
int DefaultJobs() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Exactly one pointer is set, and RunJob picks the renderer by it. Both point into the vectors in
// Run, which must not grow or move while jobs exist.
struct Job {
    const SongSpec* song = nullptr;
    const SoundSpec* sound = nullptr;
};

// The engine's log is not meant for several threads at once; the workers take turns.
std::mutex logMutex;
void Info(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    engine::Log::Info(text);
}
void Error(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    engine::Log::Error(text);
}

// Runs on a worker thread and keeps its state in locals, so several jobs can run side by side.
// Rendering, OGG and WAV follow in that order; the first failure is logged and ends this job
// alone.
bool RunJob(const Job& job, const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    StereoBuffer audio;
    std::string error;
    Score score;
    std::string id, fileName, folder, title;
    bool ok;
    if (job.song) {
        id = job.song->id;
        fileName = job.song->fileName;
        title = job.song->title;
        folder = "Audio/Songs";
        ok = RenderSong(*job.song, options.seconds, audio, error, &score);
    } else {
        id = job.sound->id;
        fileName = job.sound->fileName;
        // The id stands in as the title tag for a sound.
        title = job.sound->id;
        folder = "Audio/Sounds";
        // The --seconds limit is not passed on, so it affects songs alone.
        ok = RenderSound(*job.sound, audio, error);
    }
    if (!ok) {
        Error(fmt::format("{}: {}", id, error));
        return false;
    }
    const fs::path base = options.out / folder / fileName;
    fs::path ogg = base;
    // Appends to the name, where replace_extension would cut a name such as "a.b" at its dot.
    ogg += ".ogg";
    // Derived from the id and masked to 31 bits, so the serial repeats on every render; renaming
    // an id changes the file's bytes.
    OggTags tags{title, static_cast<uint32_t>(SeedFromName(id) & 0x7fffffffu)};
    if (!WriteOgg(ogg, audio, tags, kOggQuality, error)) {
        Error(error);
        return false;
    }
    if (options.wav) {
        fs::path wav = base;
        wav += ".wav";
        // The OGG is already in place by now and stays there if this fails, though the job counts
        // as failed.
        if (!WriteWav(wav, audio, error)) {
            Error(error);
            return false;
        }
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    // With an error code a failed size query does not throw; the log line then shows 0 KiB.
    const auto bytes = fs::file_size(ogg, ec);
    Info(fmt::format("Rendered {}/{}.ogg ({} s, {} KiB) in {} s", folder, fileName,
                     engine::NumberText(static_cast<double>(audio.Frames()) / kSampleRate, 3),
                     ec ? 0 : bytes / 1024, engine::NumberText(took, 1)));
    if (options.report && job.song) {
        // Holds the log's mutex so that reports and log lines do not mix. Info or Error must not
        // be called in this scope, as they would lock the same mutex again.
        std::lock_guard<std::mutex> lock(logMutex);
        std::fputs(fmt::format("{}\n{}", id, DescribeRender(score, audio)).c_str(), stdout);
    }
    return true;
}

// Loads both catalogues, builds the job list, creates the folders and only then starts threads.
// Logging goes straight to the engine here because no worker is running before the pool starts or
// after it is joined.
int Run(const Options& options) {
    std::vector<SongSpec> songs;
    std::vector<SoundSpec> sounds;
    std::string error;
    if (!LoadSongs(options.content / "songs.json", songs, error) ||
        !LoadSounds(options.content / "sounds.json", sounds, error)) {
        engine::Log::Error(error);
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    std::vector<Job> jobs;
    // Longest songs first, so no thread is left with a long song at the end.
    std::vector<const SongSpec*> bySize;
    for (const SongSpec& s : songs) bySize.push_back(&s);
    // Sorts pointers, so the specs stay put, and songs of equal length keep their catalogue order.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const SongSpec* a, const SongSpec* b) { return a->seconds > b->seconds; });
    for (const SongSpec* s : bySize) {
        if (options.only.empty() || options.only == s->id) jobs.push_back({s, nullptr});
    }
    for (const SoundSpec& s : sounds) {
        // An id found among both songs and sounds gives two jobs.
        if (options.only.empty() || options.only == s.id) jobs.push_back({nullptr, &s});
    }
    // Also guards the thread clamp below, which needs at least one job for a valid range.
    if (jobs.empty()) {
        engine::Log::Error(
            fmt::format("no song or sound has the id \"{}\"", engine::Excerpt(options.only)));
        return engine::ToInt(engine::ExitCode::BAD_ARGUMENTS);
    }
    for (const char* folder : {"Audio/Songs", "Audio/Sounds"}) {
        std::error_code ec;
        // An existing folder is no error. Creating both here means the workers need not do it.
        fs::create_directories(options.out / folder, ec);
        if (ec) {
            engine::Log::Error(
                fmt::format("cannot create {}: {}", (options.out / folder).string(), ec.message()));
            return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
        }
    }

    int threads = options.jobs > 0 ? options.jobs : DefaultJobs();
    // More threads than jobs would sit idle: --jobs 8 with a single matching id runs one thread.
    threads = std::clamp(threads, 1, static_cast<int>(jobs.size()));
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&] {
        // The atomic increment hands each index to one worker, so a thread that finishes early
        // takes the next job. A failure is counted and the others carry on.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            if (!RunJob(jobs[i], options)) ++failures;
        }
    };
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    // All workers must finish before failures is read and before the vectors they refer to go
    // away.
    for (std::thread& t : pool) t.join();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failures > 0) {
        engine::Log::Error(
            fmt::format("{} of {} files failed to render", failures.load(), jobs.size()));
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    }
    engine::Log::Info(fmt::format("Rendered {} files with {} jobs in {} s", jobs.size(), threads,
                                  engine::NumberText(took, 1)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Composes and renders Floatwell's songs and sound effects"};
    Options options;
    app.add_option("--content", options.content, "folder with songs.json and sounds.json")
        ->required();
    app.add_option("--out", options.out, "folder to write Audio/Songs and Audio/Sounds into")
        ->required();
    app.add_option("--only", options.only, "render only the song or sound with this id");
    app.add_option("--seconds", options.seconds, "render only the first S seconds of each song")
        ->check(CLI::PositiveNumber);
    app.add_option("--jobs", options.jobs, "parallel renders (default: one per core)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--wav", options.wav, "also write a WAV file beside each OGG");
    app.add_flag("--report", options.report, "print levels per bar and band of each song");
    // A returned code ends the program here, before any content is read.
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;
    return Run(options);
}
