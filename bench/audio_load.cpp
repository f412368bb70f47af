// Loading a two-minute song: the synthesiser's OGG as the game loads it (when the resources are
// built), and the same length as 16-bit stereo WAV through our own reader.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/resources.hpp"
#include "engine/audio/wav_writer.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"

namespace {

// FLOATIE_FUNK is exactly 120 s long in the catalogue.
constexpr const char* kSong = "Audio/Songs/floatie_funk";

void BM_LoadTwoMinuteOgg(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string dir = engine::paths::DefaultResourcesDir();
    engine::Resources::SetResourcesDir(dir);
    // Checked before the loop, since a missing song would otherwise be timed as a failed load;
    // after SkipWithError the function returns without entering the loop.
    if (!engine::paths::FileExists(engine::paths::JoinPath(dir, std::string(kSong) + ".ogg"))) {
        state.SkipWithError("no rendered songs here: build the floatwell_resources target first");
        return;
    }
    // Lives outside the loop so the counter can report the last clip's length after timing; a null
    // clip gives 0.
    double seconds = 0;
    for (auto _ : state) {
        auto clip = engine::Resources::LoadAudioClip(kSong);
        seconds = clip ? clip->length() : 0;
        benchmark::DoNotOptimize(clip);
    }
    state.counters["song_seconds"] = seconds;
}
BENCHMARK(BM_LoadTwoMinuteOgg)->Unit(benchmark::kMillisecond);

void BM_LoadTwoMinuteWav(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / "floatwell-bench-audio";
    std::filesystem::create_directories(dir / "Audio" / "Songs");
    {
        // This block ends before timing starts, so the sample buffer and the writer are gone by
        // then.
        constexpr int kRate = 44100;
        // 120 s at 44,100 frames a second and 2 channels is 10,584,000 samples, about 21 MB.
        std::vector<int16_t> pcm(static_cast<size_t>(120) * kRate * 2);
        // Left and right samples alternate, so i / 2 is the frame: samples 0 and 1 both get
        // sin(0), 2 and 3 both sin(0.05).
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i / 2) * 0.05));
        engine::WavWriter w;
        w.Open((dir / "Audio" / "Songs" / "long.wav").string(), 2, kRate);
        // The length goes in as frames, half the sample count: 5,292,000.
        w.Write(pcm.data(), pcm.size() / 2);
        w.Finish();
    }
    engine::Resources::SetResourcesDir(dir.string());
    for (auto _ : state) {
        auto clip = engine::Resources::LoadAudioClip("Audio/Songs/long");
        benchmark::DoNotOptimize(clip);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadTwoMinuteWav)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
