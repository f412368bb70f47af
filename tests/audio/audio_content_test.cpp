/*
 * Checks the shipped music and sound lists against what the game expects, then feeds the two
 * loaders broken files and compares the problems they report. The shipped lists are read from the
 * source tree, while broken ones are written into a temporary folder. The loaders differ in
 * strictness: each broken music list here yields no list at all, whereas a sound list with bad
 * entries is still returned with its problems beside it. One test therefore carries such a sound
 * list on into an audio manager and checks what that logs and which clip it keeps.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/level_song_catalogue.hpp"
#include "game/content/music_list_file.hpp"
#include "game/content/sounds_file.hpp"
#include "test_clips.hpp"

using namespace audiotest;

namespace {

// The macro must expand to a string literal, since it is joined to "/content" by literal
// concatenation.
const std::string kContent = std::string(FLOATWELL_SOURCE_DIR "/content");

// The temporary stream closes at the end of the statement, so the text is on disk before a loader
// opens the file. Opening it truncates, so a second call with the same path replaces the first
// text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::vector<std::string> Texts(const LevelContentProblems& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(p.Text());
    return out;
}

// Matches part of a problem's text, so a test can look for one problem while others stand beside
// it. An empty list gives false.
bool AnyContains(const LevelContentProblems& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.Text().find(part) != std::string::npos) return true;
    return false;
}

TEST(MusicListContent, SeventyFiveLevelsEasyThenMediumThenHardInSongOrder) {
    LevelContentProblems problems;
    auto list = LoadMusicList(kContent, problems);
    ASSERT_TRUE(list) << ::testing::PrintToString(Texts(problems));
    LevelContentProblems songProblems;
    const auto songs = LoadLevelSongCatalogue(kContent + "/songs.json", songProblems);
    // The loop below indexes songs[i % 25], so it must not run with fewer songs.
    ASSERT_EQ(songs.size(), 25u);
    ASSERT_EQ(list->music.size(), 75u);
    int videoLevels = 0;
    for (size_t i = 0; i < list->music.size(); ++i) {
        SCOPED_TRACE(i);
        const MusicInfo& m = list->music[i];
        // The list is three runs of the same 25 songs, one run for each difficulty. Level 30, for
        // instance, must be song 5 (30 % 25) at difficulty value 1 (30 / 25), which ties the order
        // of the file to the numeric values of the difficulty enum.
        const LevelSongInfo& song = songs[i % 25];
        EXPECT_EQ(m.id, song.id);
        EXPECT_EQ(static_cast<size_t>(m.difficulty), i / 25);
        EXPECT_EQ(m.songName, song.title);
        EXPECT_EQ(m.fileName, song.fileName);
        // Prices must rise strictly across the whole list, difficulty borders included. The first
        // level has no predecessor, and i - 1 would wrap round there.
        if (i > 0) {
            EXPECT_GT(m.price, list->music[i - 1].price);
        }
        videoLevels += m.unlockedByVR;
    }
    EXPECT_EQ(list->music[0].price, 0);
    EXPECT_FALSE(list->music[0].unlockedByVR);
    EXPECT_GE(videoLevels, 2);
    EXPECT_LE(videoLevels, 10);
}

TEST(MusicListContent, ProblemsNameTheFileAndTheField) {
    TempDir dir;
    // A valid entry on its own, so the last two cases fail only because of how entries combine:
    // the same level twice, or levels left out.
    const std::string good =
        R"({"id": "SUNNY_SPLASH", "difficulty": "EASY", "songName": "Sunny Splash", "fileName": "sunny_splash", "unlockedByVR": false, "price": 0})";
    struct Case {
        const char* name;
        std::string body;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"not json", "{", "music.json: not valid JSON"},
        {"no list", "{}", "music.json: field music: is missing"},
        {"unknown song",
         R"({"music":[{"id": "NOPE", "difficulty": "EASY", "songName": "x", "fileName": "x", "unlockedByVR": false, "price": 0}]})",
         "music.json: field music[0].id: 'NOPE' is not a song of the game"},
        {"bad difficulty",
         R"({"music":[{"id": "SUNNY_SPLASH", "difficulty": "INSANE", "songName": "x", "fileName": "x", "unlockedByVR": false, "price": 0}]})",
         "music.json: field music[0].difficulty: 'INSANE' is not EASY, MEDIUM or HARD"},
        {"path in file name",
         R"({"music":[{"id": "SUNNY_SPLASH", "difficulty": "EASY", "songName": "x", "fileName": "../x", "unlockedByVR": false, "price": 0}]})",
         "music.json: field music[0].fileName: must be lower-case letters, digits and '_'"},
        {"negative price",
         R"({"music":[{"id": "SUNNY_SPLASH", "difficulty": "EASY", "songName": "x", "fileName": "x", "unlockedByVR": false, "price": -5}]})",
         "music.json: field music[0].price: must not be negative"},
        {"missing flag",
         R"({"music":[{"id": "SUNNY_SPLASH", "difficulty": "EASY", "songName": "x", "fileName": "x", "price": 0}]})",
         "music.json: field music[0].unlockedByVR: is missing"},
        {"duplicate", R"({"music":[)" + good + "," + good + "]}",
         "music.json: field music[1]: SUNNY_SPLASH at EASY is already level 0"},
        {"hole", R"({"music":[)" + good + "]}",
         "music.json: field music: no level plays SUNNY_SPLASH at MEDIUM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same music.json, and its problem list is new, so a message from
        // an earlier case can't satisfy a later one.
        WriteText(dir.File("music.json"), c.body);
        LevelContentProblems problems;
        // One problem is enough to lose the whole list; even the single valid entry of the "hole"
        // case isn't handed back.
        EXPECT_EQ(LoadMusicList(dir.path(), problems), nullptr);
        EXPECT_TRUE(AnyContains(problems, c.problem)) << ::testing::PrintToString(Texts(problems));
    }
}

TEST(SoundListContent, TheShippedListNamesEverySoundOnce) {
    LevelContentProblems problems;
    auto list = LoadSoundList(kContent, problems, false);
    ASSERT_TRUE(list);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(Texts(problems));
    ASSERT_TRUE(list->sounds);
    // The count alone would also accept a list with one sound doubled and another left out;
    // together with the empty problem list it means one entry for each id.
    EXPECT_EQ(list->sounds->size(), static_cast<size_t>(kSoundIdCount));
}

// What the loader lets through reaches the audio manager, which reports it as it loads.
TEST(SoundListContent, ProblemsAreReportedAndWhatGetsThroughReachesTheManager) {
    engine::Log::SetConsoleEnabled(false);
    TempDir dir;
    const std::string previous = engine::Resources::ResourcesDir();
    engine::Resources::SetResourcesDir(dir.path());
    WriteWav(dir.File("Audio/Sounds/puf.wav"), Sine(0.2, 440), 1, 44100);
    // The two clips differ in length, 0.2 s against 0.3 s, so the length read back at the end
    // tells which PUF entry the manager kept.
    WriteWav(dir.File("Audio/Sounds/puf_again.wav"), Sine(0.3, 440), 1, 44100);
    // One good entry, then a repeated id, an unknown id and a file that doesn't exist.
    WriteText(dir.File("sounds.json"), R"({"sounds":[
        {"id": "PUF", "fileName": "puf"},
        {"id": "PUF", "fileName": "puf_again"},
        {"id": "BOING", "fileName": "boing"},
        {"id": "UI_CLICK", "fileName": "not_there"}]})");
    LevelContentProblems problems;
    engine::LogCapture log;
    auto list = LoadSoundList(dir.path(), problems);
    ASSERT_TRUE(list && list->sounds);
    // Bad entries keep their place instead of being dropped, so the indices in the manager's
    // messages below, 2 and 3, are also the positions in the file.
    ASSERT_EQ(list->sounds->size(), 4u);
    EXPECT_TRUE(AnyContains(
        problems, "sounds.json: field sounds[1].id: PUF is listed again (first at sounds[0])"));
    EXPECT_TRUE(AnyContains(problems,
                            "sounds.json: field sounds[2].id: 'BOING' is not a sound of the game"));
    EXPECT_TRUE(AnyContains(problems, "sounds.json: field sounds: UI_BACK has no entry"));
    // An unknown id leaves an empty slot, which the manager then reports as a null sound.
    EXPECT_FALSE((*list->sounds)[2].has_value());

    {
        // The runtime has its own scope, so it is gone before the resources folder is changed
        // back.
        engine::Runtime rt;
        auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        manager->soundsAsset = list;
        manager->Init();
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "Warning: PUF already in sounds Dictionary"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: Sound[2] is null"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "Error: clip sound in SoundAndMusic.sounds[3] is null"));
        ASSERT_TRUE(manager->GetAudioBySoundId(SoundID::PUF));
        // 0.2 s is the first entry's clip: the repeated one is reported but doesn't replace it.
        EXPECT_NEAR(manager->GetAudioBySoundId(SoundID::PUF)->length(), 0.2f, 1e-4);
        manager->Clear();
    }
    engine::Resources::SetResourcesDir(previous);
}

TEST(SoundListContent, AFileThatIsNoSoundListGivesNoAsset) {
    TempDir dir;
    LevelContentProblems problems;
    // No sounds.json exists yet, so this is the missing-file case; the array written next is valid
    // JSON of the wrong shape.
    EXPECT_EQ(LoadSoundList(dir.path(), problems), nullptr);
    EXPECT_TRUE(AnyContains(problems, "sounds.json"));
    WriteText(dir.File("sounds.json"), "[1, 2]");
    // Without this, the problem from the missing file would satisfy the last check.
    problems.clear();
    EXPECT_EQ(LoadSoundList(dir.path(), problems), nullptr);
    EXPECT_FALSE(problems.empty());
}

}  // namespace
