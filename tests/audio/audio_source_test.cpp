/*
 * Plays generated sine clips on an AudioSource and compares positions, voice counts and voice
 * settings with values worked out by hand. The fixture's null output needs no sound card and moves
 * on only as rt.Frame is called, so time here is a count of frames and not the wall clock. Results
 * are read at three levels: the source's own state, the audio system's count of busy voices, and
 * the state and settings of the output's voices. A source reports a change at once, while its
 * voice may need one more frame to follow, which is why several tests run a frame before they look
 * at the voices. The last test leaves the fixture and asks for a real device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_output.hpp"
#include "engine/core/log.hpp"
#include "test_clips.hpp"

using namespace engine;
using audiotest::SineClip;

namespace {

// The members depend on their order: they are initialised as declared, so the runtime exists
// before audio is installed in it, and the system before the source that plays through it.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { Log::SetConsoleEnabled(false); }
    Runtime rt;
    AudioSystem& audio = InstallAudio(rt, AudioOutputKind::Null);
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();

    // Frames until the source stops playing (at most `limit`).
    int FramesUntilSilent(int limit = 1000) {
        // The check comes before the frame, so a source that is already silent gives 0. A source
        // that never stops gives `limit` instead of hanging the test.
        int n = 0;
        while (source->isPlaying() && n < limit) {
            rt.Frame(1 / 60.f);
            ++n;
        }
        return n;
    }
};

// The expected frames are the clip's real duration rounded up to whole frames. At pitch 1.326 one
// second lasts 1 / 1.326 = 0.754 s, or 45.2 frames, so the source is first seen silent after frame
// 46.
TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOverThePitch) {
    struct Case {
        float pitch;
        int frames;  // of 1/60 s for a 1 s clip
    };
    for (Case c : {Case{1.f, 60}, Case{2.f, 30}, Case{1.326f, 46}, Case{0.5f, 120}}) {
        SCOPED_TRACE(c.pitch);
        source->clip = SineClip("tone", 1.0);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
        EXPECT_EQ(audio.BusyVoices(), 1);  // freed at the next drive
        // This extra frame hands the voice back, so the next case starts with none in use.
        rt.Frame(1 / 60.f);
        EXPECT_EQ(audio.BusyVoices(), 0);
    }
}

TEST_F(AudioSourceTest, PositionComesFromTheOutputsSamplesAndPauseHoldsIt) {
    source->clip = SineClip("tone", 2.0);
    source->Play();
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
    // 30 frames are 0.5 s, which is 22050 samples at 44100 Hz. The tolerance of 2 absorbs the
    // rounding of 1 / 60.f.
    EXPECT_NEAR(source->timeSamples(), 22050, 2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Half a second passes while paused and must not count: the position stays at 0.5 s, and the
    // 30 frames after UnPause bring it to 1.0 s, not 1.5 s.
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
    EXPECT_NEAR(source->time(), 1.0f, 1e-3);
}

TEST_F(AudioSourceTest, PlayFromStartsAheadOrAfterASilenceCountedInTheClipsTime) {
    // The clip's position once 30 frames (0.5 s) have passed since PlayFrom; a negative start
    // is still waiting at 0 until its silence is over, and a pitch makes the wait shorter.
    struct Case {
        double from;
        float pitch;
        double after30Frames;
    };
    // The result is from + 0.5 s * pitch, held at 0 while that is negative. From -0.6 at pitch 2
    // the silence takes 0.3 s of real time, and the remaining 0.2 s at double speed reach 0.4. At
    // pitch 1 the same start is still 0.1 s short of sounding.
    for (Case c : {Case{0.25, 1.f, 0.75}, Case{-0.2, 1.f, 0.3}, Case{-0.6, 1.f, 0},
                   Case{-0.6, 2.f, 0.4}, Case{0.1, 2.f, 1.1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " at pitch " << c.pitch);
        source->clip = SineClip("tone", 2.0);
        source->pitch = c.pitch;
        source->PlayFrom(c.from);
        EXPECT_TRUE(source->isPlaying());
        for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
        // This holds for the case that is still waiting too: a source counts as playing during its
        // silence.
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), c.after30Frames, 1e-3);
        source->Stop();
    }
}

TEST_F(AudioSourceTest, APauseHoldsTheSilenceBeforeADelayedStart) {
    source->clip = SineClip("tone", 2.0);
    source->PlayFrom(-0.5);
    // 15 frames use up 0.25 s of the 0.5 s silence. The 60 paused frames add nothing, so the next
    // 30 finish the other 0.25 s and then play 0.25 s of the clip.
    for (int i = 0; i < 15; ++i) rt.Frame(1 / 60.f);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    for (int i = 0; i < 60; ++i) rt.Frame(1 / 60.f);
    source->UnPause();
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);  // 0.75 s played of the 0.5 s wait
    EXPECT_NEAR(source->time(), 0.25, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    for (int i = 0; i < 60; ++i) rt.Frame(1 / 60.f);
    EXPECT_FALSE(source->isPlaying()) << "a stopped wait must not start later";
    EXPECT_EQ(audio.BusyVoices(), 0);
}

TEST_F(AudioSourceTest, AStartPastTheEndPlaysNothingUnlessTheClipLoops) {
    source->clip = SineClip("tone", 0.5);
    source->PlayFrom(0.75);
    rt.Frame(1 / 60.f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.BusyVoices(), 0);
    // The loop flag is set before PlayFrom because it decides what a start past the end means:
    // 0.75 s wraps round the 0.5 s clip to 0.25 s. The position is read with no frame in between,
    // so the wrap happens at the start itself.
    source->loop = true;
    source->PlayFrom(0.75);
    EXPECT_NEAR(source->time(), 0.25, 1e-3);
}

TEST_F(AudioSourceTest, LoopingClipsKeepPlayingAndWrap) {
    source->clip = SineClip("tone", 0.5);
    source->loop = true;
    source->Play();
    // 1.25 s is two full passes of the 0.5 s clip and 0.25 s of the third.
    for (int i = 0; i < 75; ++i) rt.Frame(1 / 60.f);  // 1.25 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheirSource) {
    source->PlayOneShot(SineClip("a", 1.0));
    source->PlayOneShot(SineClip("b", 0.25), 0.5f);
    // The source has no clip of its own here, so one-shots alone make it count as playing.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio.BusyVoices(), 2);
    for (int i = 0; i < 20; ++i) rt.Frame(1 / 60.f);
    EXPECT_EQ(audio.BusyVoices(), 1);  // the short one is over
    // Unlike a clip that runs out, a stopped source gives its voices back at once, with no frame
    // needed.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.BusyVoices(), 0);
}

TEST_F(AudioSourceTest, OneShotsKeepTheirOwnPitchOverTheSources) {
    // The cast is valid because the fixture installed the null output.
    auto& out = static_cast<NullAudioOutput&>(audio.output());
    source->pitch = 1.1087f;  // a medium song's pitch, which every sound of the source follows
    source->PlayOneShot(SineClip("low", 1.0), 1.f, 0.5f);
    source->PlayOneShot(SineClip("high", 1.0), 1.f, 2.f);
    rt.Frame(1 / 60.f);
    std::vector<float> pitches;
    for (int v = 0; v < out.VoiceCount(); ++v)
        if (out.State(v) == VoiceState::Playing) pitches.push_back(out.Settings(v).pitch);
    // Which voice a sound gets is not part of the contract, so the pitches are sorted before they
    // are compared.
    std::sort(pitches.begin(), pitches.end());
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_FLOAT_EQ(pitches[0], 1.1087f * 0.5f);
    EXPECT_FLOAT_EQ(pitches[1], 1.1087f * 2.f);
    // The source's pitch still applies to one-shots already under way. Back at 1, the voices run
    // at 0.5 and 2, and the 31 frames that follow are enough to end the high one and to free its
    // voice.
    source->pitch = 1.f;
    rt.Frame(1 / 60.f);
    // The high one ends after half a second, the low one plays on for two.
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
    EXPECT_EQ(audio.BusyVoices(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceEachFrame) {
    auto& out = static_cast<NullAudioOutput&>(audio.output());
    source->clip = SineClip("tone", 2.0);
    source->Play();
    // These are set after Play on purpose: they must reach a voice that has already started, with
    // the next frame.
    source->volume = 0.25f;
    source->pitch = 1.326f;
    source->loop = true;
    rt.Frame(1 / 60.f);
    // The one voice in use is the last of the free list's order; find it by its settings.
    bool found = false;
    for (int v = 0; v < out.VoiceCount(); ++v) {
        if (out.State(v) != VoiceState::Playing) continue;
        found = true;
        EXPECT_FLOAT_EQ(out.Settings(v).gain, 0.25f);
        EXPECT_FLOAT_EQ(out.Settings(v).pitch, 1.326f);
        EXPECT_TRUE(out.Settings(v).loop);
        // Mute silences the voice while the source's volume stays at 0.25, and it too takes a
        // frame to arrive.
        source->mute = true;
        rt.Frame(1 / 60.f);
        EXPECT_FLOAT_EQ(out.Settings(v).gain, 0.f);
    }
    // Without this check the test would pass with no voice playing, since the loop would then
    // compare nothing.
    EXPECT_TRUE(found);
}

TEST_F(AudioSourceTest, ReassigningTheClipStopsWhatPlays) {
    source->clip = SineClip("first", 2.0);
    source->Play();
    source->clip = SineClip("second", 2.0);
    // The stop shows before any frame has run; only the voice count below is checked after one.
    EXPECT_FALSE(source->isPlaying());
    rt.Frame(1 / 60.f);
    EXPECT_EQ(audio.BusyVoices(), 0);
}

TEST_F(AudioSourceTest, DisablingStopsAndDisabledSourcesDoNotPlay) {
    LogCapture log;
    source->clip = SineClip("tone", 2.0);
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Cannot play an audio source that is disabled or inactive (speaker)"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectComesAlive) {
    GameObject* holder = GameObject::Create("holder");
    // The object is switched off before the component is added, so the clip and playOnAwake can be
    // set before the source wakes. SetActive(true) is then what starts it, with no call to Play.
    holder->SetActive(false);
    auto* s = holder->AddComponent<AudioSource>();
    s->clip = SineClip("tone", 1.0);
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, SourcesWorkWithoutAnInstalledSystem) {
    // This runtime is created after the fixture's, and the source made next lives in it.
    // InstallAudio is never called for it, yet a null system is there once the source has played.
    Runtime bare;
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = SineClip("tone", 0.1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    ASSERT_NE(bare.GetSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(bare.GetSystem<AudioSystem>()->kind(), AudioOutputKind::Null);
}

TEST_F(AudioSourceTest, SpectrumPeaksAtTheTonesBand) {
    // 1024 bands over 0..22050 Hz: a 2756.25 Hz tone falls in band 128.
    source->clip = SineClip("tone", 1.0, 2756.25);
    source->Play();
    // Ten frames give 7350 samples, more than the 2048 that 1024 bands are computed from.
    for (int i = 0; i < 10; ++i) rt.Frame(1 / 60.f);
    std::vector<float> bands(1024);
    audio.GetOutputSpectrum(bands.data(), 1024, 0, FFTWindow::BlackmanHarris);
    const auto peak = std::max_element(bands.begin(), bands.end()) - bands.begin();
    EXPECT_EQ(peak, 128);
    EXPECT_NEAR(bands[128], 0.5f, 0.1f);  // the tone's amplitude
    EXPECT_LT(bands[300], 0.01f);
}

}  // namespace

namespace {

// CI machines have no sound card: the device output must fall back with one line, not fail.
TEST(AudioDeviceTest, WithoutASoundDeviceTheGamePlaysSilentlyAfterOneWarning) {
    Log::SetConsoleEnabled(false);
    // The capture has to exist before InstallAudio, which is where the warning is logged.
    LogCapture log;
    Runtime rt;
    AudioSystem& audio = InstallAudio(rt, AudioOutputKind::Device);
    if (audio.kind() == AudioOutputKind::Device) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(audio.kind(), AudioOutputKind::Null);
    // An ASSERT, because the lines below index the first entry and must not run on an empty log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Playing without sound: no sound device could be opened");
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = SineClip("tone", 0.1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
