// A player's song: how long a four-minute song takes to be heard and mapped (the beat tracker,
// the onset detector and the musical map, on one thread: the target is under 3 s on one core),
// and the whole import around it (decoding, the game's rate, Ogg Vorbis, the three levels).
//
// The song is a generated four-minute band loop; FLOATWELL_BENCH_SONG=FILE measures a real
// recording instead (its first four minutes).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "engine/audio/music_file.hpp"
#include "engine/audio/music_listening.hpp"
#include "engine/audio/resample.hpp"
#include "engine/audio/wav_writer.hpp"
#include "engine/core/log.hpp"
#include "game/mysongs/recording_map.hpp"
#include "game/mysongs/song_import.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = kSongRate;
constexpr double kSeconds = 240.0;

// Kick, snare, hats and a bass line at 118 bpm, drifting to 122, louder for a chorus now and then.
std::vector<float> BandLoop() {
    std::vector<float> out(static_cast<size_t>(kSeconds * kRate), 0.f);
    uint32_t noise = 1;
    auto white = [&] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise) * (2.f / 4294967296.f) - 1.f;
    };
    double t = 0.3;
    for (int beat = 0; t < kSeconds - 1; ++beat) {
        const double bpm = 118.0 + 4.0 * t / kSeconds;
        const double length = 60.0 / bpm;
        const float level = (beat / 64) % 2 ? 1.f : 0.5f;
        const size_t at = static_cast<size_t>(t * kRate);
        for (size_t i = 0; i < static_cast<size_t>(length * kRate) && at + i < out.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            float v = 0.f;
            if (beat % 2 == 0)
                v += 0.6f *
                     static_cast<float>(std::sin(2 * std::numbers::pi * 55 * s) * std::exp(-s * 9));
            else
                v += 0.3f * white() * static_cast<float>(std::exp(-s * 20));
            v += 0.05f * white() * static_cast<float>(std::exp(-std::fmod(s, length / 2) * 60));
            v += 0.15f * static_cast<float>(
                             std::sin(2 * std::numbers::pi * (82.4 + 20 * ((beat / 4) % 3)) * s));
            out[at + i] += level * v;
        }
        t += length;
    }
    return out;
}

// The song heard by the analysis: mono at the game's rate.
const std::vector<float>& Song() {
    static const std::vector<float> song = [] {
        const char* file = std::getenv("FLOATWELL_BENCH_SONG");
        if (!file) return BandLoop();
        engine::DecodedMusic m;
        std::string error;
        if (!engine::DecodeMusicFile(file, -1, m, error)) {
            engine::Log::Error(std::string(file) + " " + error);
            return BandLoop();
        }
        std::vector<float> at;
        engine::Resample(m.Mono(), 1, m.rate, kRate, at, error);
        at.resize(std::min(at.size(), static_cast<size_t>(kSeconds * kRate)));
        return at;
    }();
    return song;
}

void BM_HearAndMapAFourMinuteSong(benchmark::State& state) {
    const std::vector<float>& song = Song();
    for (auto _ : state) {
        const engine::HeardMusic heard = engine::ListenToMusic(song.data(), song.size(), kRate);
        RecordingMap map;
        std::string problem;
        const bool ok = MapRecording(song.data(), song.size(), kRate, heard, map, problem);
        if (!ok) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(map.map.rows.data());
    }
    state.counters["song_s"] = static_cast<double>(song.size()) / kRate;
}
BENCHMARK(BM_HearAndMapAFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole import of a four-minute 16-bit stereo WAV at 48 kHz into a fresh songs folder.
void BM_ImportAFourMinuteSong(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    if (!world::LoadContent(
            {FLOATWELL_SOURCE_DIR "/content", FLOATWELL_BINARY_DIR "/resources", "", ""})) {
        state.SkipWithError("the content does not load");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-bench-import-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "song.wav").string();
    {
        std::vector<float> at48;
        std::string error;
        engine::Resample(Song(), 1, kRate, 48000, at48, error);
        std::vector<int16_t> pcm;
        pcm.reserve(at48.size() * 2);
        for (float v : at48)
            for (int c = 0; c < 2; ++c)
                pcm.push_back(
                    static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)));
        engine::WavWriter w;
        w.Open(file, 2, 48000);
        w.Write(pcm.data(), at48.size());
        w.Finish();
    }
    for (auto _ : state) {
        fs::remove_all(dir / "songs");
        ImportRequest request;
        request.file = file;
        request.songsFolder = (dir / "songs").string();
        const ImportResult result = ImportSong(request, world::SpawningContent());
        if (!result.Ok()) state.SkipWithError(result.message.c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ImportAFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
