// A player's own songs in the whole game: a file dropped on the window or typed into the song
// list's field is imported, its rows show in "My songs" and a second tap on a row's small button
// removes it; a song is played by its level index after the catalogue's 75, the bot finishes it,
// and its best score and analytics go by its own name while the catalogue's keys stay as they
// were.

#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/audio/wav_writer.hpp"
#include "game/core/song_identity.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/mysongs/song_import.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"
#include "tests/app/app_run.hpp"

namespace {

// Forty seconds at 124 bpm: a kick on every beat, a hat between.
void WriteLoop(const std::string& path) {
    constexpr int kRate = 44100;
    std::vector<int16_t> pcm(static_cast<size_t>(40 * kRate), 0);
    const double beat = 60.0 / 124.0;
    for (double t = 0.25; t < 39.5; t += beat / 2) {
        const bool onBeat = std::fmod(t - 0.25 + 1e-9, beat) < beat / 4;
        const size_t at = static_cast<size_t>(t * kRate);
        for (size_t i = 0; i < 5000 && at + i < pcm.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            const double v =
                onBeat ? 0.7 * std::sin(2 * std::numbers::pi * 60 * s) * std::exp(-s * 10)
                       : 0.1 * std::sin(2 * std::numbers::pi * 7000 * s) * std::exp(-s * 60);
            pcm[at + i] = static_cast<int16_t>(pcm[at + i] + v * 32767);
        }
    }
    engine::WavWriter w;
    ASSERT_TRUE(w.Open(path, 1, kRate));
    w.Write(pcm.data(), pcm.size());
    w.Finish();
}

class MySongsTest : public AppRunTest {
protected:
    std::string Songs() const { return SongsFolderBeside((dir / "save.db").string()); }
    std::vector<std::string> SongFolders() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(Songs()))
            for (const auto& e : std::filesystem::directory_iterator(Songs()))
                names.push_back(e.path().filename().string());
        return names;
    }
    // The texts the dump shows under objects whose path holds `part`.
    std::vector<std::string> Texts(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& d : events->OfKind(engine::events::EventKind::DUMP))
            for (const auto& o : d["objects"])
                if (o.value("path", "").find(part) != std::string::npos && o.contains("text") &&
                    o.value("active", false))
                    out.push_back(o.value("text", ""));
        return out;
    }
};

constexpr const char* kToTheMenu = R"({"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
    {"wait_scene": "MainMenu"}, {"wait_frames": 30})";

TEST_F(MySongsTest, ADroppedFileBecomesThreeRowsAndTheirButtonRemovesIt) {
    const std::string file = (dir / "Beach Party.wav").string();
    WriteLoop(file);
    const std::string script = std::string("[") + kToTheMenu + R"(, {"drop": ")" + file + R"("},
        {"wait_frames": 40}, {"dump": "scene"},
        {"press": "Song_Images: Beach Party/RemoveButton"}, {"wait_frames": 5},
        {"press": "Song_Images: Beach Party/RemoveButton"}, {"wait_frames": 5}])";
    ASSERT_EQ(Run(script), 0);
    EXPECT_TRUE(log.Contains("Importing \"Beach Party.wav\"..."));
    EXPECT_TRUE(log.Contains("Imported \"Beach Party\" (0:40, 124 bpm) into My songs"));
    EXPECT_EQ(Texts("Song_Text: Beach Party/SongTitle").size(), 3u);
    EXPECT_EQ(Texts("Song_Text: Beach Party/Length Text"),
              (std::vector<std::string>{"0:40", "0:40", "0:40"}));
    EXPECT_EQ(Texts("Song_Text: Beach Party/Difficulty Text"),
              (std::vector<std::string>{"EASY", "MEDIUM", "HARD"}));
    EXPECT_TRUE(log.Contains("Tap x again to remove \"Beach Party\" and its files"));
    EXPECT_TRUE(log.Contains("Removed \"Beach Party\" from My songs"));
    EXPECT_TRUE(SongFolders().empty());
}

TEST_F(MySongsTest, FilesDroppedTogetherComeInOneAfterTheOther) {
    const std::string first = (dir / "first.wav").string(), second = (dir / "second.wav").string();
    WriteLoop(first);
    WriteLoop(second);
    // One byte more after its sound makes it another file, so another song.
    std::ofstream(second, std::ios::app) << "x";
    const std::string script = std::string("[") + kToTheMenu + R"(, {"drop": ")" + first +
                               R"("}, {"drop": ")" + second + R"("}, {"wait_frames": 10}])";
    ASSERT_EQ(Run(script), 0);
    EXPECT_TRUE(log.Contains("\"second.wav\" comes in next"));
    EXPECT_TRUE(log.Contains("Imported \"first\" (0:40, 124 bpm) into My songs"));
    EXPECT_TRUE(log.Contains("Imported \"second\" (0:40, 124 bpm) into My songs"));
    EXPECT_EQ(SongFolders().size(), 2u);
}

TEST_F(MySongsTest, ABadFileIsRefusedWithItsReasonAndAPathTypedAfterThePlusRowIsImported) {
    const std::string notes = (dir / "notes.mp3").string();
    std::ofstream(notes) << "not music";
    const std::string file = (dir / "loop.wav").string();
    WriteLoop(file);
    // The drop opens the list at its end, where the "+" row is.
    const std::string script = std::string("[") + kToTheMenu + R"(, {"drop": ")" + notes + R"("},
        {"wait_frames": 40}, {"dump": "scene"}, {"press": "AddSongButton"}, {"wait_frames": 5},
        {"type": ")" + file + R"("}, {"key": "Return"}, {"wait_frames": 5}])";
    ASSERT_EQ(Run(script), 0);
    EXPECT_TRUE(log.Contains("\"notes.mp3\" is not audio the game can read"));
    EXPECT_EQ(Texts("MySongsFooter/ImportStatus"),
              (std::vector<std::string>{"\"notes.mp3\" is not audio the game can read"}));
    EXPECT_TRUE(log.Contains("Imported \"loop\" (0:40, 124 bpm) into My songs"));
    EXPECT_EQ(SongFolders().size(), 1u);
}

TEST_F(MySongsTest, ThePlayersSongIsPlayedByItsIndexAndKeepsKeysOfItsOwn) {
    ASSERT_TRUE(world::LoadContent(
        {FLOATWELL_SOURCE_DIR "/content", FLOATWELL_BINARY_DIR "/resources", "", ""}));
    const std::string file = (dir / "loop.wav").string();
    WriteLoop(file);
    ImportRequest request;
    request.file = file;
    request.songsFolder = SongsFolderBeside((dir / "save.db").string());
    const ImportResult imported = ImportSong(request, world::SpawningContent());
    ASSERT_TRUE(imported.Ok()) << imported.message;
    const std::string name = SongName(imported.id);

    const int code = Run(R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
                             {"wait_scene": "FinalLevel", "timeout_frames": 30000}])",
                         [](AppOptions& o) {
                             o.level = 75;
                             o.autoplay = true;
                         });
    ASSERT_EQ(code, 0);
    bool ended = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        if (e.value("name", "") != "END_LEVEL") continue;
        ended = true;
        const std::string params = e["params"].dump();
        EXPECT_NE(params.find("\"" + name + "\""), std::string::npos) << params;
        EXPECT_EQ(params.find("loop"), std::string::npos) << params;
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(Stored(name + "_EASY_MAX_SCORE"), 0);
    // The catalogue's first song is the starting gift, as on every fresh save.
    EXPECT_EQ(Stored("SUNNY_SPLASH_EASY_PURCHASED"), 1);
    EXPECT_EQ(Stored("SUNNY_SPLASH_EASY_MAX_SCORE"), -1);
}

}  // namespace
