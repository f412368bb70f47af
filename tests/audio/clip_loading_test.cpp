/*
 * Writes small WAV and Ogg files into temporary folders, loads them through
 * Resources::LoadAudioClip and checks the clip or the logged error. The damaged files start as
 * valid ones and are then cut or patched byte by byte. Two helpers rewrite fields inside Ogg pages
 * and recompute the page checksum with OggCrc, because a decoder drops a page whose checksum does
 * not match before it looks at the claim. The resources folder is a global setting, so the fixture
 * puts the old one back after each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "test_clips.hpp"

using namespace audiotest;

namespace {

class ClipLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetResourcesDir(dir.path());
    }
    void TearDown() override { engine::Resources::SetResourcesDir(previous); }

    TempDir dir;
    // Read while the fixture is constructed, before SetUp changes the folder, so TearDown has the
    // original to restore.
    std::string previous = engine::Resources::ResourcesDir();
    engine::LogCapture log;
};

TEST_F(ClipLoadingTest, LoadsWavAndOggWithTheirLength) {
    WriteWav(dir.File("Audio/Songs/tone_wav.wav"), Sine(1.5, 440, 22050, 2), 2, 22050);
    WriteOgg(dir.File("Audio/Songs/tone_ogg.ogg"), Sine(2.0, 440, 44100, 1), 1, 44100);

    auto wav = engine::Resources::LoadAudioClip("Audio/Songs/tone_wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_EQ(wav->frequency(), 22050);
    // Samples are counted per channel: 1.5 s * 22050 Hz = 33075, although the stereo file holds
    // twice as many values.
    EXPECT_EQ(wav->samples(), 33075);
    EXPECT_FLOAT_EQ(wav->length(), 1.5f);
    EXPECT_EQ(wav->name(), "tone_wav");

    auto ogg = engine::Resources::LoadAudioClip("Audio/Songs/tone_ogg");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_EQ(ogg->frequency(), 44100);
    EXPECT_EQ(ogg->samples(), 88200);
    EXPECT_NEAR(ogg->length(), 2.0f, 1e-4);
    // The decoded tone is the tone that was written, not silence or noise.
    float peak = 0;
    for (int i = 0; i < ogg->samples(); ++i) peak = std::max(peak, std::abs(ogg->SampleAt(i, 0)));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(ClipLoadingTest, OggIsPreferredOverWav) {
    // The two files differ in length so that the clip shows which one was read: 0.5 s for the WAV,
    // 1 s for the Ogg.
    WriteWav(dir.File("Audio/Sounds/both.wav"), Sine(0.5, 440), 1, 44100);
    WriteOgg(dir.File("Audio/Sounds/both.ogg"), Sine(1.0, 440), 1, 44100);
    auto clip = engine::Resources::LoadAudioClip("Audio/Sounds/both");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-3);
}

// Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, over the page with the
// checksum field zeroed.
uint32_t OggCrc(const uint8_t* data, size_t size) {
    // Ogg starts the register at 0 and does not invert the result, unlike the CRC-32 of zip files,
    // so a common library routine would give another value.
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Makes the identification header (the first page) claim `rate` samples a second, with a valid
// checksum, so the claim reaches the decoder.
std::vector<uint8_t> ClaimRate(std::vector<uint8_t> ogg, uint32_t rate) {
    // Byte 26 of a page holds the number of segments and the table from byte 27 their sizes, whose
    // sum is the length of the body. The identification header is one segment of 30 bytes, which
    // puts the rate at 27 + 1 + 12 = 40.
    const size_t segments = ogg[26];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += ogg[27 + i];
    const size_t rateAt = 27 + segments + 12;  // after 0x01 "vorbis", version and channels
    // The rate is stored with its low byte first: 999 is 0x3e7 and becomes e7 03 00 00.
    for (int i = 0; i < 4; ++i)
        ogg[rateAt + static_cast<size_t>(i)] = static_cast<uint8_t>(rate >> (8 * i));
    // The checksum is computed with its own four bytes at zero, so they are cleared before OggCrc
    // runs and filled in afterwards.
    for (int i = 0; i < 4; ++i) ogg[22 + static_cast<size_t>(i)] = 0;
    const uint32_t crc = OggCrc(ogg.data(), 27 + segments + body);
    for (int i = 0; i < 4; ++i)
        ogg[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

// Every way a clip can fail to load gives null and one error line naming the path and why.
TEST_F(ClipLoadingTest, BadFilesAndPathsGiveNullAndAClearLine) {
    const auto wav = [] {
        std::vector<uint8_t> bytes;
        TempDir scratch;
        WriteWav(scratch.File("t.wav"), Sine(0.5, 440), 1, 44100);
        return ReadBytes(scratch.File("t.wav"));
    }();
    const auto ogg = [] {
        TempDir scratch;
        WriteOgg(scratch.File("t.ogg"), Sine(1.0, 440), 1, 44100);
        return ReadBytes(scratch.File("t.ogg"));
    }();
    // Takes its bytes by value, so the valid file stays whole for the other cases.
    auto cut = [](std::vector<uint8_t> b, size_t keep) {
        b.resize(keep);
        return b;
    };
    std::vector<uint8_t> threeChannels = wav;
    threeChannels[22] = 3;                              // channel count in the format chunk
    std::vector<uint8_t> noSamples = cut(wav, 44);      // the 44-byte header alone
    // With the size cleared too, the header agrees with the missing data. Otherwise the file would
    // count as cut short and not as one without samples.
    for (size_t i = 40; i < 44; ++i) noSamples[i] = 0;  // the data chunk's size

    struct Case {
        const char* name;
        std::string file;  // written under Audio/Bad/, empty: nothing written
        std::vector<uint8_t> bytes;
        std::string request;
        std::string reason;  // part of the error line
    };
    const std::vector<Case> cases = {
        {"missing", "", {}, "Audio/Bad/nothing", "no .ogg or .wav file"},
        {"wav cut mid-data", "cut.wav", cut(wav, wav.size() / 2), "Audio/Bad/cut", "truncated"},
        {"wav header only", "head.wav", cut(wav, 20), "Audio/Bad/head", "truncated"},
        {"ogg cut mid-stream", "cut.ogg", cut(ogg, ogg.size() * 2 / 3), "Audio/Bad/cut",
         "truncated"},
        {"text as wav",
         "text.wav",
         {'h', 'e', 'l', 'l', 'o', '\n'},
         "Audio/Bad/text",
         "not a WAV file"},
        {"text as ogg",
         "text.ogg",
         {'h', 'e', 'l', 'l', 'o', '\n'},
         "Audio/Bad/text",
         "not an Ogg file"},
        {"empty ogg", "empty.ogg", {}, "Audio/Bad/empty", "empty file"},
        {"three channels", "wide.wav", threeChannels, "Audio/Bad/wide", "3 channels"},
        {"wav without samples", "silent.wav", noSamples, "Audio/Bad/silent", "no samples"},
        {"ogg at 999 Hz", "slow.ogg", ClaimRate(ogg, 999), "Audio/Bad/slow",
         "implausible sample rate 999"},
        {"ogg at 2^31-1 Hz", "fast.ogg", ClaimRate(ogg, 0x7fffffff), "Audio/Bad/fast",
         "implausible sample rate 2147483647"},
        {"parent folder", "", {}, "Audio/../../etc/passwd", "'..'"},
        {"absolute", "", {}, "/etc/passwd", "absolute"},
        {"empty part", "", {}, "Audio//x", "empty"},
        {"empty path", "", {}, "", "empty"},
        {"backslash", "", {}, "Audio\\..\\x", "backslash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty folder because some share a request: cut.wav and cut.ogg both
        // answer to "Audio/Bad/cut", and with both present the Ogg would always win.
        TempDir fresh;
        engine::Resources::SetResourcesDir(fresh.path());
        if (!c.file.empty()) WriteBytes(fresh.File("Audio/Bad/" + c.file), c.bytes);
        log.Clear();
        EXPECT_EQ(engine::Resources::LoadAudioClip(c.request), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        const engine::LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        // The path is looked for with its quotes, so even the empty request must show up, as "".
        EXPECT_NE(line.text.find("\"" + c.request + "\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
    }
}

// Makes the last page claim `granule` samples, with a valid checksum, as a damaged or hostile
// file could.
std::vector<uint8_t> ClaimLength(std::vector<uint8_t> ogg, uint64_t granule) {
    size_t pos = 0, last = 0, lastSize = 0;
    // Walks from page to page by adding header, segment table and body sizes, and remembers where
    // the latest page began. At the end `last` and `lastSize` describe the final page, whose
    // position field gives the stream's length.
    while (pos + 27 <= ogg.size()) {
        const size_t segments = ogg[pos + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += ogg[pos + 27 + i];
        last = pos;
        lastSize = 27 + segments + body;
        pos += lastSize;
    }
    // The position is a 64-bit number at byte 6 of the page, low byte first.
    for (int i = 0; i < 8; ++i)
        ogg[last + 6 + static_cast<size_t>(i)] = static_cast<uint8_t>(granule >> (8 * i));
    for (int i = 0; i < 4; ++i) ogg[last + 22 + static_cast<size_t>(i)] = 0;
    const uint32_t crc = OggCrc(ogg.data() + last, lastSize);
    for (int i = 0; i < 4; ++i)
        ogg[last + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

TEST_F(ClipLoadingTest, AnOggClaimingAnEnormousLengthLoadsWhatItHolds) {
    TempDir scratch;
    // Several pages: with one audio page the library reads the start from the same claim.
    WriteOgg(scratch.File("t.ogg"), Sine(6.0, 440, 44100, 2), 2, 44100);
    const std::vector<uint8_t> ogg = ReadBytes(scratch.File("t.ogg"));
    // The claims run from 2^33 samples upwards, too many for 32 bits, while the file holds 264600
    // per channel. A loader that sized its buffer by the claim would fail here.
    for (uint64_t claim : {uint64_t{1} << 33, uint64_t{1} << 40, uint64_t{1} << 62}) {
        SCOPED_TRACE(claim);
        WriteBytes(dir.File("Audio/Sounds/liar.ogg"), ClaimLength(ogg, claim));
        log.Clear();
        auto clip = engine::Resources::LoadAudioClip("Audio/Sounds/liar");
        ASSERT_TRUE(clip) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->samples(), 6 * 44100);
        // The true position would trim the last block to the exact length. With a false one the
        // block's padding may stay, so a few thousand extra samples are accepted.
        EXPECT_LT(clip->samples(), 6 * 44100 + 4096);
        EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
