// Files written by the synthesiser decode back with the game's decoder library.

#include <vorbis/vorbisfile.h>

#include <filesystem>

#include "synth_test_support.hpp"
#include "tools/songsynth/io/audio_files.hpp"
#include "tools/songsynth/render.hpp"

using namespace songsynth;
namespace fs = std::filesystem;

// Writes Ogg files with the synthesiser's writer and reads one back through vorbisfile to compare
// rate, channels, length and loudness with the rendered buffer. A second case checks that a failed
// write reports an error and leaves no file.
TEST(SynthOgg, WrittenFileDecodesWithRateChannelsAndLength) {
    StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(RenderSound({"POOL_SPLASH", "pool_splash"}, audio, error));
    const fs::path file = fs::temp_directory_path() / "floatwell_synth_splash.ogg";
    ASSERT_TRUE(WriteOgg(file, audio, {"Splash", 7}, kOggQuality, error)) << error;
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".part")));

    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(file.c_str(), &vf), 0);
    vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->rate, kSampleRate);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(ov_pcm_total(&vf, -1), static_cast<ogg_int64_t>(audio.Frames()));
    double sum = 0.0;
    long frames = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long got = ov_read_float(&vf, &pcm, 4096, &section);
        // Zero is the end of the stream and a negative value an error. Both stop the loop, and the
        // frame count below shows whether it stopped early.
        if (got <= 0) break;
        for (long i = 0; i < got; ++i) sum += 0.5 * (pcm[0][i] * pcm[0][i] + pcm[1][i] * pcm[1][i]);
        frames += got;
    }
    ov_clear(&vf);
    EXPECT_EQ(frames, static_cast<long>(audio.Frames()));
    // Lossy, but the level survives.
    double decodedDb = 10.0 * std::log10(sum / static_cast<double>(frames));
    // The sum holds squares, so it takes 10 * log10 where the RMS takes 20: a mean square of 0.01
    // and an RMS of 0.1 are both -20 dB.
    EXPECT_NEAR(decodedDb, 20.0 * std::log10(synth_test::Rms(audio)), 1.0);
    fs::remove(file);
}

TEST(SynthOgg, UnwritablePlaceFailsWithoutLeavingAFile) {
    StereoBuffer audio;
    audio.Resize(1000);
    std::string error;
    // The parent folder is not created here, so the write has nowhere to go.
    const fs::path file = fs::temp_directory_path() / "floatwell_no_such_dir" / "x.ogg";
    EXPECT_FALSE(WriteOgg(file, audio, {"x", 1}, kOggQuality, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(file));
}
