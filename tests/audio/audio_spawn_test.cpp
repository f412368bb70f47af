/*
 * Plays a tone while AudioSpawn draws the output's spectrum into the LineRenderer on its own
 * object. The bands become points from left to right, with the level times the amplitude as
 * height, so the tone must show as a peak at its band's index.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_spawn.hpp"
#include "test_clips.hpp"

namespace {

TEST(AudioSpawnTest, TheLineFollowsTheOutputSpectrum) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime rt;
    engine::InstallAudio(rt, engine::AudioOutputKind::Null);
    auto* speaker = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    speaker->clip = audiotest::SineClip("tone", 2.0, 2756.25);  // band 128 of 1024
    speaker->Play();

    auto* display = engine::GameObject::Create("Spectrum");
    auto* line = display->AddComponent<engine::LineRenderer>();
    auto* spawn = display->AddComponent<AudioSpawn>();
    // The line covers the lowest 256 bands. They share a width of 10 from x = -5, a step of
    // 0.0390625, so the last point lies at 4.96 and not at 5.
    spawn->cutoffSample = 256;
    spawn->amplitude = 4;
    for (int i = 0; i < 5; ++i) rt.Frame(1 / 60.f);

    EXPECT_EQ(spawn->lineRenderer.Get(), line);
    ASSERT_EQ(line->positionCount(), 256);
    EXPECT_FLOAT_EQ(spawn->stepSize, 10.f / 256);
    EXPECT_FLOAT_EQ(line->GetPosition(0).x, -5.f);
    EXPECT_FLOAT_EQ(line->GetPosition(255).x, 255 * 10.f / 256 - 5.f);
    int peak = 0;
    for (int i = 0; i < 256; ++i)
        if (line->GetPosition(i).y > line->GetPosition(peak).y) peak = i;
    EXPECT_EQ(peak, 128);
    EXPECT_FLOAT_EQ(line->GetPosition(128).y, spawn->samples[128] * 4);
    // The tone's amplitude of about 0.5 times 4 gives a height near 2, well above 1.
    EXPECT_GT(line->GetPosition(128).y, 1.f);

    speaker->Stop();
    rt.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(line->GetPosition(128).y, 0.f);  // silence draws a flat line
}

}  // namespace
