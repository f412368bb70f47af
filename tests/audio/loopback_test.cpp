/*
 * Renders sound through OpenAL Soft's loopback device into a WAV file and measures the real mix.
 * Frames drive the render as they do with the null output, but the results come from the samples:
 * their number, their loudness and where the sound ends. The tests that read the file keep the
 * runtime in an inner block, since the file is only read once the runtime that writes it is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_manager_fixture.hpp"
#include "engine/audio/audio_source.hpp"

using namespace audiotest;

namespace {

// OpenAL Soft's loopback device needs no sound card; a build of OpenAL without it skips these.
#define SKIP_WITHOUT_LOOPBACK(system)                                                        \
    if ((system).kind() != engine::AudioOutputKind::Wave)                                    \
    GTEST_SKIP() << "the OpenAL loopback device (ALC_SOFT_loopback) cannot be opened here; " \
                    "WAV rendering is not tested"

class LoopbackTest : public ::testing::Test {
protected:
    LoopbackTest() { engine::Log::SetConsoleEnabled(false); }
    TempDir dir;
};

TEST_F(LoopbackTest, RendersExactlyEachFramesSamplesAndTheSoundIsThere) {
    const std::string wav = dir.File("out.wav");
    {
        engine::Runtime rt;
        auto& audio = engine::InstallAudio(rt, engine::AudioOutputKind::Wave, wav);
        // GTEST_SKIP returns from the function it stands in, so the macro has to be used in the
        // test body itself; in a helper it would end only the helper.
        SKIP_WITHOUT_LOOPBACK(audio);
        auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
        source->clip = SineClip("tone", 0.5, 1000);
        source->Play();
        // 1/64 s is 689.0625 samples: the carried fraction makes 64 frames exactly one second.
        for (int i = 0; i < 64; ++i) rt.Frame(1 / 64.f);
        // And an uneven frame time keeps the total at the sum of the frames' times.
        for (int i = 0; i < 7; ++i) rt.Frame(0.0137f);
    }
    const WavData out = ReadWav(wav);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.rate, 44100);
    // The uneven frames add 7 * 0.0137 s = 0.0959 s, so about 48329 sample frames are expected.
    // Rounding each frame by itself could drift further than the one sample allowed.
    EXPECT_NEAR(static_cast<double>(out.frames()), 44100 + 7 * 0.0137 * 44100, 1.0);
    // The samples are interleaved stereo, hence the factor 2. The tone ends at frame 22050, and
    // the two ranges stop at 20000 and start at 24000 to keep clear of that edge.
    const std::vector<int16_t> tone(out.pcm.begin(), out.pcm.begin() + 2 * 20000);
    const std::vector<int16_t> after(out.pcm.begin() + 2 * 24000, out.pcm.begin() + 2 * 44000);
    EXPECT_GT(Rms(tone), 0.1);  // a 0.5 amplitude sine, panned to the middle
    EXPECT_LT(Rms(after), 1e-3);
}

TEST_F(LoopbackTest, TheSpectrumOfTheRealMixPeaksAtTheTone) {
    engine::Runtime rt;
    auto& audio = engine::InstallAudio(rt, engine::AudioOutputKind::Wave, dir.File("spectrum.wav"));
    SKIP_WITHOUT_LOOPBACK(audio);
    auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    source->clip = SineClip("tone", 1.0, 2756.25);
    source->Play();
    for (int i = 0; i < 10; ++i) rt.Frame(1 / 60.f);
    std::vector<float> bands(1024);
    audio.GetOutputSpectrum(bands.data(), 1024, 0, engine::FFTWindow::BlackmanHarris);
    EXPECT_EQ(std::max_element(bands.begin(), bands.end()) - bands.begin(), 128);
}

// Googletest allows one fixture class per suite, so the test that needs the audio manager gets its
// own name.
class LoopbackSongTest : public AudioManagerFixture {};

TEST_F(LoopbackSongTest, ASongAtHardPitchLastsItsLengthOverThePitch) {
    const std::string wav = dir.File("song.wav");
    {
        // Created after the fixture's runtime, so what Boot builds belongs to this one and is
        // driven by local.Frame.
        engine::Runtime local;
        auto& audio = engine::InstallAudio(local, engine::AudioOutputKind::Wave, wav);
        SKIP_WITHOUT_LOOPBACK(audio);
        Boot();
        manager->LoadSong(0);
        manager->musicAudioSource->pitch = 1.326f;
        AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
        int frames = 0;
        while (manager->musicAudioSource->isPlaying() && frames < 1000) {
            local.Frame(1 / 60.f);
            ++frames;
        }
        // The manager lives in the runtime that ends with this block, so it is cleared while that
        // still exists and the fixture's pointer is reset before it can dangle.
        manager->Clear();
        manager = nullptr;
    }
    const WavData out = ReadWav(wav);
    const double expected = 3.0 / 1.326;
    EXPECT_NEAR(out.frames() / 44100.0, expected, 1 / 60.0);
    // Where the sound really ends, not just where the render stopped.
    size_t last = 0;
    // Values up to 64 of 32767 count as silence. Halving the index turns interleaved samples into
    // frames, which at 44100 a second give the time.
    for (size_t i = 0; i < out.pcm.size(); ++i)
        if (std::abs(out.pcm[i]) > 64) last = i / 2;
    EXPECT_NEAR(last / 44100.0, expected, 0.005);
    EXPECT_GT(Rms(out.pcm), 0.1);
}

}  // namespace
