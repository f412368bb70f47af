// Throughput of the song synthesiser: how many seconds of audio each stage turns out per second
// of CPU. The catalogue renders at build time, so these numbers bound the build's length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/songsynth/catalogue.hpp"
#include "tools/songsynth/instruments/instrument.hpp"
#include "tools/songsynth/instruments/patches.hpp"
#include "tools/songsynth/io/audio_files.hpp"
#include "tools/songsynth/render.hpp"

using namespace songsynth;

namespace {

const std::vector<SongSpec>& Songs() {
    static const std::vector<SongSpec> songs = [] {
        std::vector<SongSpec> out;
        std::string error;
        LoadSongs(FLOATWELL_SOURCE_DIR "/content/songs.json", out, error);
        return out;
    }();
    return songs;
}

// Eight seconds of one song per style family: pop, chiptune, tango, swing, trance.
void BM_RenderSongOpening(benchmark::State& state) {
    const SongSpec& song = Songs().at(static_cast<size_t>(state.range(0)));
    StereoBuffer audio;
    std::string error;
    for (auto _ : state) {
        RenderSong(song, 8.0, audio, error);
        benchmark::DoNotOptimize(audio.left.data());
    }
    state.SetLabel(song.style);
    state.counters["audio_s_per_s"] =
        benchmark::Counter(8.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderSongOpening)
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->Arg(10)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);

// One second-long note of each synthesis engine.
void BM_RenderNote(benchmark::State& state) {
    const Patch patches[] = {patches::SuperSawPad(), patches::EPiano(), patches::NylonGuitar(),
                             patches::DrawbarOrgan()};
    const Patch& patch = patches[state.range(0)];
    std::vector<float> out(static_cast<size_t>(2 * kSampleRate));
    engine::RandomSource rng(1);
    for (auto _ : state) {
        NoteRequest note{60.0f, 0.8f, kSampleRate, 0};
        benchmark::DoNotOptimize(
            RenderNote(patch, note, out.data(), static_cast<int>(out.size()), rng));
    }
    static const char* kNames[] = {"subtractive", "fm", "pluck", "organ"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_RenderNote)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_EncodeOgg(benchmark::State& state) {
    StereoBuffer audio;
    std::string error;
    RenderSong(Songs().front(), 8.0, audio, error);
    const auto file = std::filesystem::temp_directory_path() / "floatwell_bench_encode.ogg";
    for (auto _ : state) WriteOgg(file, audio, {"bench", 1}, kOggQuality, error);
    std::filesystem::remove(file);
    state.counters["audio_s_per_s"] =
        benchmark::Counter(8.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EncodeOgg)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
