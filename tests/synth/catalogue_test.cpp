// The content files the synthesiser renders, and how it reports bad ones.

#include <filesystem>
#include <fstream>

#include "game/audio/sound_id.hpp"
#include "game/core/music_id.hpp"
#include "synth_test_support.hpp"
#include "tools/songsynth/render.hpp"
#include "tools/songsynth/sfx/sound_effects.hpp"

using namespace songsynth;
using synth_test::Songs;

// Holds the song and sound content to the enums and checks the messages for bad song files. An
// entry's place in its file must equal its enum value, so adding, removing or reordering one means
// changing both together. The error cases go through a fixture that wraps one entry in a songs
// file, loads it and hands back the message.
TEST(SynthCatalogue, SongsFollowMusicIdOrderAndLastTheirBeats) {
    ASSERT_EQ(Songs().size(), static_cast<size_t>(kMusicIdCount));
    for (size_t i = 0; i < Songs().size(); ++i) {
        const SongSpec& s = Songs()[i];
        auto id = ParseMusicID(s.id);
        ASSERT_TRUE(id.has_value()) << s.id;
        EXPECT_EQ(static_cast<size_t>(*id), i) << s.id;
        // The game times a run by the clip; the clip is exactly the song's beats long.
        EXPECT_NEAR(static_cast<double>(SongFrames(s)) / kSampleRate, s.seconds, 0.01) << s.id;
    }
}

TEST(SynthCatalogue, SoundsFollowSoundIdOrder) {
    std::vector<SoundSpec> sounds;
    std::string error;
    ASSERT_TRUE(LoadSounds(FLOATWELL_SOURCE_DIR "/content/sounds.json", sounds, error)) << error;
    ASSERT_EQ(sounds.size(), static_cast<size_t>(kSoundIdCount));
    for (size_t i = 0; i < sounds.size(); ++i) {
        auto id = ParseSoundID(sounds[i].id);
        ASSERT_TRUE(id.has_value()) << sounds[i].id;
        EXPECT_EQ(static_cast<size_t>(*id), i) << sounds[i].id;
    }
    // Only the number of effects is compared here, not their ids or order.
    EXPECT_EQ(SoundEffectIds().size(), static_cast<size_t>(kSoundIdCount));
}

class SynthSongFileErrors : public ::testing::Test {
protected:
    // Writes the entry as the only song, overwriting the file of the call before, and returns the
    // loader's message. The stream is a temporary, so the file is flushed and closed before
    // LoadSongs opens it. A failed load must also leave the song list empty.
    std::string Load(const std::string& entry) {
        auto dir = std::filesystem::temp_directory_path() / "floatwell_synth_catalogue";
        std::filesystem::create_directories(dir);
        auto file = dir / "songs.json";
        std::ofstream(file) << R"({"songs": [)" << entry << "]}";
        std::vector<SongSpec> songs;
        std::string error;
        EXPECT_FALSE(LoadSongs(file, songs, error));
        EXPECT_TRUE(songs.empty());
        return error;
    }
};

TEST_F(SynthSongFileErrors, NameTheEntryAndTheFault) {
    // A fragment with no opening brace, completed by the cases below. Its 50 bars of 4 beats at
    // 120 bpm last 200 * 60 / 120 = 100 s, so 100 is the matching length and 90 is the mismatch.
    const std::string good =
        R"("id": "X", "title": "X", "bpm": 120, "beatsPerBar": 4, "bars": 50, )";
    struct Case {
        std::string entry;
        std::string expected;
    };
    const Case cases[] = {
        {R"({"id": "X", "title": "X", "fileName": "x", "beatsPerBar": 4, "bars": 50, "seconds": 100, "style": "pop", "key": "C major"})",
         "missing field \"bpm\""},
        // A file name becomes a path under the output folder: no way out of it.
        {"{" + good +
             R"("fileName": "../../etc/x", "seconds": 100, "style": "pop", "key": "C major"})",
         "fileName may only hold"},
        {"{" + good + R"("fileName": "x", "seconds": 90, "style": "pop", "key": "C major"})",
         "does not match"},
        {"{" + good + R"("fileName": "x", "seconds": 100, "style": "polka", "key": "C major"})",
         "unknown style"},
        {"{" + good + R"("fileName": "x", "seconds": 100, "style": "pop", "key": "H dorian"})",
         "bad key"},
        {"{" + good + R"("fileName": "x", "seconds": "100", "style": "pop", "key": "C major"})",
         "wrong type"},
    };
    for (const Case& c : cases) {
        std::string error = Load(c.entry);
        EXPECT_NE(error.find("songs[0]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The wrapper turns this into {"songs": [{]}, which fails as JSON before there is an entry to
    // name, so songs[0] is not expected.
    EXPECT_NE(Load("{").find("not valid JSON"), std::string::npos);
}
