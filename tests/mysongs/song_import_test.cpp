// Importing a music file: a drum loop comes in as a song with its music at the game's rate, its
// grids on its beats and three levels, the file itself untouched; the same file again is
// already there; and whatever cannot be ridden or written is refused with one line, the songs
// folder left as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/resources.hpp"
#include "game/core/song_identity.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/mysongs/song_import.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"
#include "test_signals.hpp"

namespace fs = std::filesystem;

namespace {

using namespace mysongstest;

class SongImport : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(world::LoadContent(
            {FLOATWELL_SOURCE_DIR "/content", FLOATWELL_BINARY_DIR "/resources", "", ""}));
    }
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("floatwell-import-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        songs = (dir / "songs").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    ImportResult Import(const std::string& file, bool firstTen = false) {
        ImportRequest request;
        request.file = file;
        request.firstTenMinutes = firstTen;
        request.songsFolder = songs;
        return ImportSong(request, world::SpawningContent());
    }
    // What the songs folder holds, hidden folders included.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (fs::exists(songs))
            for (const auto& e : fs::directory_iterator(songs))
                names.push_back(e.path().filename().string());
        return names;
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    std::string songs;
};

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SongImport, ADrumLoopBecomesASongWithItsLevels) {
    const std::string file = File("Beach Party.wav");
    // Stereo at 48 kHz: it comes in at the game's rate.
    DrumLoop loop;
    loop.rate = 48000;
    WriteWavFile(file, MakeDrumLoop(loop), loop.rate, true);
    const std::vector<char> before = Bytes(file);

    const ImportResult result = Import(file);
    ASSERT_EQ(result.outcome, ImportOutcome::Imported) << result.message;
    EXPECT_EQ(result.title, "Beach Party");
    EXPECT_TRUE(IsImportedSong(result.id));
    EXPECT_NEAR(result.bpm, 120, 2);
    EXPECT_EQ(result.message.rfind("Imported \"Beach Party\" (0:40, 1", 0), 0u) << result.message;
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{SongName(result.id)});

    std::vector<std::string> skipped;
    const std::vector<MySong> mine = LoadMySongs(songs, skipped);
    EXPECT_TRUE(skipped.empty());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].info.id, result.id);
    EXPECT_EQ(mine[0].info.title, "Beach Party");
    ASSERT_TRUE(mine[0].grids);
    EXPECT_EQ(mine[0].grids->placement, ItemPlacement::Beats);
    EXPECT_LE(mine[0].grids->beats.splashSeconds, result.seconds);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(mine[0].levels[static_cast<size_t>(d)].blockDifficulty,
                  static_cast<BlockDifficulty>(d));
    const engine::AudioClipPtr clip = engine::Resources::LoadAudioFile(mine[0].ClipFile());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), kSongRate);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 40.0, 0.05);

    // The same file again, under another name: already there, nothing added.
    fs::copy_file(file, File("copy.wav"));
    const ImportResult again = Import(File("copy.wav"));
    EXPECT_EQ(again.outcome, ImportOutcome::AlreadyThere);
    EXPECT_EQ(again.id, result.id);
    EXPECT_EQ(again.message, "\"Beach Party\" is already in My songs");
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(SongImport, ATitleGivenWinsOverTheFilesName) {
    const std::string file = File("track07.wav");
    WriteWavFile(file, MakeDrumLoop({}));
    ImportRequest request;
    request.file = file;
    // Spaces and a tab around and inside, and a Latin-1 letter as old tags write it.
    request.title = "  Caf\xe9\tSunset  ";
    request.songsFolder = songs;
    const ImportResult result = ImportSong(request, world::SpawningContent());
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.title, "Caf\xC3\xA9 Sunset");
    std::vector<std::string> skipped;
    const std::vector<MySong> mine = LoadMySongs(songs, skipped);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].info.title, "Caf\xC3\xA9 Sunset");
}

TEST_F(SongImport, AFlacComesInUnderTheTitleOfItsTag) {
    const std::string file = File("01.flac");
    WriteFlacFile(file, MakeDrumLoop({}), "Sand Castles");
    const ImportResult result = Import(file);
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.title, "Sand Castles");
    EXPECT_NEAR(result.seconds, 40.0, 0.01);
}

struct BadFile {
    const char* name;
    // Writes the file to import at the path given.
    void (*write)(const std::string& path);
    ImportOutcome outcome;
    const char* message;
};

class BadFiles : public SongImport, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedWithOneLineAndLeaveTheFolderAsItWas) {
    const std::string file = File(GetParam().name);
    if (GetParam().write) GetParam().write(file);
    const ImportResult result = Import(file);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_EQ(result.message, "\"" + std::string(GetParam().name) + "\" " + GetParam().message);
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
    EXPECT_TRUE(Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Imports, BadFiles,
    testing::Values(
        BadFile{"missing.mp3", nullptr, ImportOutcome::Refused,
                "cannot be read: No such file or directory"},
        BadFile{"notes.mp3", [](const std::string& p) { std::ofstream(p) << "shopping list\n"; },
                ImportOutcome::Refused, "is not audio the game can read"},
        BadFile{"cut.wav",
                [](const std::string& p) {
                    WriteWavFile(p, MakeDrumLoop({}));
                    fs::resize_file(p, 1000);
                },
                ImportOutcome::Refused, "is 0:00 long; a song needs at least 30 seconds"},
        BadFile{"short.wav", [](const std::string& p) { WriteWavFile(p, MakeDrumLoop({20.0})); },
                ImportOutcome::Refused, "is 0:20 long; a song needs at least 30 seconds"},
        // Eleven minutes at a low rate, so the test writes little.
        BadFile{"long.wav",
                [](const std::string& p) { WriteWavFile(p, Silence(660.0 * 8000 / kRate), 8000); },
                ImportOutcome::TooLong, "is 11:00 long; a song lasts 10 minutes at most"},
        BadFile{"quiet.wav", [](const std::string& p) { WriteWavFile(p, Silence(35)); },
                ImportOutcome::Refused, "is silent"},
        BadFile{"ambient.wav", [](const std::string& p) { WriteWavFile(p, Pad(40)); },
                ImportOutcome::Refused,
                "has no steady beat to ride (a piece without drums or pulse?)"}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST_F(SongImport, ASongOverTenMinutesMayComeInAsItsFirstTen) {
    const std::string file = File("long.wav");
    // Eleven minutes of silence at 8 kHz: past the length check, its first ten are still silent.
    WriteWavFile(file, Silence(660.0 * 8000 / kRate), 8000);
    EXPECT_EQ(Import(file).outcome, ImportOutcome::TooLong);
    const ImportResult firstTen = Import(file, true);
    EXPECT_EQ(firstTen.message, "\"long.wav\" is silent");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SongImport, AnUnwritableSongsFolderSaysSoAndWritesNothing) {
    const std::string file = File("loop.wav");
    WriteWavFile(file, MakeDrumLoop({}));
    // A file where the folder would go: no folder can be made there, not even by root.
    std::ofstream(dir / "blocked") << "x";
    songs = (dir / "blocked" / "songs").string();
    const ImportResult result = Import(file);
    EXPECT_EQ(result.outcome, ImportOutcome::CannotWrite);
    EXPECT_EQ(result.message, "Cannot write to " + songs + ": Not a directory");
}

TEST_F(SongImport, ADamagedSongIsLeftOutAndLeftoversAreClearedAway) {
    const std::string file = File("loop.wav");
    WriteWavFile(file, MakeDrumLoop({}));
    const ImportResult good = Import(file);
    ASSERT_TRUE(good.Ok()) << good.message;
    // Another song whose description was cut short, and what an interrupted import left.
    const fs::path damaged = fs::path(songs) / "MY_4000ABCD";
    fs::copy(MySongFolder(songs, good.id), damaged);
    fs::resize_file(damaged / "song.json", 20);
    fs::create_directories(fs::path(songs) / ".incoming-MY_40001234");

    std::vector<std::string> skipped;
    const std::vector<MySong> mine = LoadMySongs(songs, skipped);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].info.id, good.id);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("MY_4000ABCD/song.json: not valid JSON"), std::string::npos)
        << skipped[0];
    EXPECT_FALSE(fs::exists(fs::path(songs) / ".incoming-MY_40001234"));

    // The song's own folder damaged: it is left out, and importing the file again mends it.
    fs::remove(fs::path(MySongFolder(songs, good.id)) / "level.json");
    EXPECT_TRUE(LoadMySongs(songs, skipped).empty());
    EXPECT_TRUE(Import(file).Ok());
    EXPECT_EQ(LoadMySongs(songs, skipped).size(), 1u);

    std::string error;
    ASSERT_TRUE(RemoveMySong(songs, good.id, error)) << error;
    EXPECT_FALSE(fs::exists(MySongFolder(songs, good.id)));
    EXPECT_FALSE(RemoveMySong(songs, good.id, error));
    EXPECT_NE(error.find("cannot remove"), std::string::npos);
}

}  // namespace
