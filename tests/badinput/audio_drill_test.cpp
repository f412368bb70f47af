// Seeded damage to the built sounds and songs (Ogg Vorbis) and to WAV copies of them in every
// sample layout we play, read through the resource loader the game uses: a clip comes back, or
// null with the one "Cannot load the audio clip" line. Never a crash or an allocation the file's
// size cannot justify.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "content_folder.hpp"
#include "drill.hpp"
#include "engine/audio/pcm_decoders.hpp"
#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "mutation.hpp"

namespace fs = std::filesystem;

namespace {

constexpr size_t kDefaultCases = 1500;
// Every how many cases a whole song is damaged: a song takes far longer to decode than a sound.
constexpr size_t kSongEvery = 60;
// PCM bytes a Vorbis byte may honestly stand for, with room to spare: 64 frames (the decoder's
// own bound for what it reserves) of two 16-bit channels.
constexpr size_t kMostPcmBytesPerByte = 64 * 2 * 2;

struct Source {
    std::string name;
    std::string bytes;
    bool isOgg;
};

void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAV holding `clip` as integer PCM of `bits` bits, as 32-bit float, or in the extensible
// layout; the sample layouts the WAV reader plays.
std::string WavBytes(const engine::AudioClip& clip, int bits, bool isFloat, bool extensible) {
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    std::string data;
    for (int16_t s : clip.data()) {
        if (isFloat) {
            const float f = static_cast<float>(s) / 32768.f;
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put(data, u, 4);
        } else if (bits == 8) {
            data += static_cast<char>((s >> 8) + 128);
        } else {
            // The sample's high 16 bits, below them zeros.
            Put(data, 0, static_cast<int>(bytesPerSample) - 2);
            Put(data, static_cast<uint16_t>(s), 2);
        }
    }
    const uint32_t fmtSize = extensible ? 40 : 16;
    std::string out = "RIFF";
    Put(out, static_cast<uint32_t>(4 + 8 + fmtSize + 8 + data.size()), 4);
    out += "WAVEfmt ";
    Put(out, fmtSize, 4);
    Put(out, extensible ? 0xfffe : (isFloat ? 3 : 1), 2);
    Put(out, channels, 2);
    Put(out, static_cast<uint32_t>(clip.frequency()), 4);
    Put(out, static_cast<uint32_t>(clip.frequency()) * channels * bytesPerSample, 4);
    Put(out, channels * bytesPerSample, 2);
    Put(out, static_cast<uint32_t>(bits), 2);
    if (extensible) {
        Put(out, 22, 2);
        Put(out, static_cast<uint32_t>(bits), 2);
        Put(out, channels == 2 ? 3 : 4, 4);
        Put(out, isFloat ? 3 : 1, 2);  // the sub-format GUID begins with the plain code
        out += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    out += "data";
    Put(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

std::vector<Source> Sounds(const fs::path& resources) {
    std::vector<Source> sources;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(resources / "Audio" / "Sounds"))
        if (entry.path().extension() == ".ogg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        sources.push_back({file.stem().string(), drill::ReadFile(file), true});
    // WAV copies of a few sounds, one per layout.
    struct Layout {
        int bits;
        bool isFloat, extensible;
    };
    const Layout layouts[] = {{16, false, false}, {8, false, false}, {24, false, false},
                              {32, false, false}, {32, true, false}, {16, false, true}};
    for (size_t i = 0; i < std::size(layouts) && i < files.size(); ++i) {
        const std::vector<uint8_t> bytes(sources[i].bytes.begin(), sources[i].bytes.end());
        std::string error;
        auto clip = engine::DecodeOggVorbis(bytes, sources[i].name, error);
        if (!clip) continue;
        const Layout& l = layouts[i];
        sources.push_back({fmt::format("{}_{}bit{}{}", sources[i].name, l.bits,
                                       l.isFloat ? "_float" : "", l.extensible ? "_ext" : ""),
                           WavBytes(*clip, l.bits, l.isFloat, l.extensible), false});
    }
    return sources;
}

// Empty when the load keeps the contract, else what went wrong.
std::string Judge(const engine::AudioClipPtr& clip, const engine::LogCapture& log, size_t fileBytes,
                  const std::string& request) {
    if (clip) {
        if (!log.Lines().empty()) return "a clip came back with a line: " + log.Lines()[0].text;
        if (clip->channels() < 1 || clip->channels() > 2)
            return fmt::format("a clip of {} channels", clip->channels());
        if (clip->frequency() < 1000 || clip->frequency() > 384000)
            return fmt::format("a clip at {} Hz", clip->frequency());
        if (clip->data().size() * 2 > fileBytes * kMostPcmBytesPerByte + 65536)
            return fmt::format("{} bytes of PCM from a file of {}", clip->data().size() * 2,
                               fileBytes);
        return {};
    }
    if (log.Lines().size() != 1)
        return fmt::format("null with {} lines instead of one", log.Lines().size());
    const engine::LogLine& line = log.Lines()[0];
    if (line.level != engine::LogLevel::Error) return "null with a line that is no error";
    if (line.text.rfind("Cannot load the audio clip \"" + request + "\"", 0) != 0)
        return "null with the line: " + line.text;
    if (line.text.find('\n') != std::string::npos) return "the line spans several lines";
    return {};
}

TEST(AudioDrill, EveryDamagedClipLoadsOrIsRefusedWithOneLine) {
    const drill::Plan plan = drill::ReadPlan(kDefaultCases);
    const fs::path resources = FLOATWELL_BINARY_DIR "/resources";
    const std::vector<Source> sounds = Sounds(resources);
    ASSERT_GT(sounds.size(), 10u);
    const std::vector<Source> songs = {
        {"sunny_splash", drill::ReadFile(resources / "Audio/Songs/sunny_splash.ogg"), true},
        {"lazy_river", drill::ReadFile(resources / "Audio/Songs/lazy_river.ogg"), true}};
    ASSERT_FALSE(songs[0].bytes.empty());

    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-badinput-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Audio" / "Sounds");
    const std::string previous = engine::Resources::ResourcesDir();
    engine::Resources::SetResourcesDir(dir.string());
    engine::Log::SetConsoleEnabled(false);
    drill::CaseNote::Install();

    int refused = 0, loaded = 0;
    for (size_t index = 0; index < plan.cases; ++index) {
        if (!plan.Runs(index)) continue;
        const bool song = index % kSongEvery == kSongEvery - 1;
        const Source& source =
            song ? songs[(index / kSongEvery) % songs.size()] : sounds[index % sounds.size()];
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateAudio(source.bytes, source.isOgg, rng);
        const std::string label =
            fmt::format("{}.{}: {} [{}]", source.name, source.isOgg ? "ogg" : "wav", damage.what,
                        drill::Replay(plan, index));
        drill::CaseNote::Begin(label);
        // One file under the request's name: the loader would take an .ogg before a .wav.
        fs::remove(dir / "Audio/Sounds/drill.ogg");
        fs::remove(dir / "Audio/Sounds/drill.wav");
        std::ofstream(dir / (source.isOgg ? "Audio/Sounds/drill.ogg" : "Audio/Sounds/drill.wav"),
                      std::ios::binary)
            << damage.text;

        engine::LogCapture log;
        engine::AudioClipPtr clip;
        std::string problem;
        try {
            clip = engine::Resources::LoadAudioClip("Audio/Sounds/drill");
            problem = Judge(clip, log, damage.text.size(), "Audio/Sounds/drill");
        } catch (const std::exception& e) {
            problem = std::string("an exception escaped: ") + e.what();
        }
        EXPECT_EQ(problem, "") << label;
        (clip ? loaded : refused) += 1;
        drill::CaseNote::End();
    }
    engine::Resources::SetResourcesDir(previous);
    fs::remove_all(dir);
    std::printf("audio drill: %d refused, %d loaded (seed %llu)\n", refused, loaded,
                static_cast<unsigned long long>(plan.seed));
}

}  // namespace
