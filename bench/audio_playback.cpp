// The audio manager's per-frame cost while a song plays (after its fade-in, with one-shot
// sounds over it), on the null output and on the loopback output that mixes and writes each
// frame's samples; the spectrum a display reads each frame; and the heap allocations a steady
// frame makes (there should be none).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "support/allocation_counter.hpp"

namespace {

// Fills interleaved stereo with both channels alike: i / 2 is the frame, so 0.2 s gives 8,820
// frames and 17,640 samples. The peak of 8000 stays well inside the 16-bit range.
engine::AudioClipPtr Tone(const char* name, double seconds, double hz) {
    constexpr int kRate = 44100;
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(
            8000 * std::sin(2 * 3.14159265 * hz * static_cast<double>(i / 2) / kRate));
    return std::make_shared<engine::AudioClip>(name, 2, kRate, std::move(pcm));
}

// Gets a song playing before any timing starts. Audio is installed in the runtime before the
// manager is created, and the manager has its sounds before Init runs.
struct Playing {
    engine::Runtime rt;
    AudioManager* manager = nullptr;

    Playing(engine::AudioOutputKind kind, const std::string& wave) {
        engine::Log::SetConsoleEnabled(false);
        engine::InstallAudio(rt, kind, wave);
        manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        auto sounds = std::make_shared<ScriptableSounds>();
        sounds->sounds.emplace();
        sounds->sounds->push_back(SoundInfo{SoundID::UI_CLICK, Tone("click", 0.2, 880)});
        manager->soundsAsset = sounds;
        manager->Init();
        manager->music[MusicID::SUNNY_SPLASH] = Tone("song", 600, 220);
        manager->musicAudioSource->pitch = 1.326f;
        AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
        // Sixty frames of 1/60 s make one second of game time, spent here so that neither the
        // timer nor the allocation count includes it.
        for (int i = 0; i < 60; ++i) rt.Frame(1 / 60.f);  // past the fade-in
    }
    // A destructor's body runs before the members go, so the manager is cleared while its runtime
    // still exists.
    ~Playing() { manager->Clear(); }
};

void Measure(benchmark::State& state, Playing& p, bool spectrum) {
    // Allocated once, ahead of the baseline count below, so this buffer is not charged to the
    // frames.
    std::vector<float> bands(1024);
    auto* audio = p.rt.GetSystem<engine::AudioSystem>();
    long before = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        p.rt.Frame(1 / 60.f);
        if (spectrum) audio->GetOutputSpectrum(bands.data(), 1024, 0, engine::FFTWindow::Hanning);
        ++frames;
    }
    // An average over the whole run: 30 allocations in 1,000 frames show as 0.03, so even an
    // occasional one is visible.
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
}

void BM_SongFrameNullOutput(benchmark::State& state) {
    Playing p(engine::AudioOutputKind::Null, {});
    Measure(state, p, false);
}
BENCHMARK(BM_SongFrameNullOutput);

void BM_SongFrameWithSpectrum(benchmark::State& state) {
    Playing p(engine::AudioOutputKind::Null, {});
    Measure(state, p, true);
}
BENCHMARK(BM_SongFrameWithSpectrum);

void BM_SongFrameLoopbackWav(benchmark::State& state) {
    const auto wave = std::filesystem::temp_directory_path() / "floatwell-bench-playback.wav";
    {
        // Leaving this block destroys the runtime that plays into the file before the file is
        // removed.
        Playing p(engine::AudioOutputKind::Wave, wave.string());
        // The installed output can differ from the one asked for; timing it then would report
        // another output's cost as the loopback's.
        if (p.rt.GetSystem<engine::AudioSystem>()->kind() != engine::AudioOutputKind::Wave) {
            state.SkipWithError("the OpenAL loopback device cannot be opened here");
            return;
        }
        Measure(state, p, false);
    }
    std::filesystem::remove(wave);
}
BENCHMARK(BM_SongFrameLoopbackWav);

}  // namespace

BENCHMARK_MAIN();
