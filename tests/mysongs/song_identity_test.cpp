// A player's songs and the catalogue's never share a name: the catalogue keeps the names its save
// keys and analytics always had, a player's song goes by "MY_" and its id, and a name reads back
// as the song it came from.

#include <gtest/gtest.h>

#include "game/core/save_data_manager.hpp"
#include "game/core/song_identity.hpp"

namespace {

TEST(SongIdentity, TheCatalogueKeepsItsNamesAndKeys) {
    for (int v = 0; v < kMusicIdCount; ++v) {
        const auto id = static_cast<MusicID>(v);
        EXPECT_TRUE(IsCatalogueSong(id));
        EXPECT_FALSE(IsImportedSong(id));
        EXPECT_EQ(SongName(id), EnumName(id));
        EXPECT_EQ(SongNameText(id).view(), EnumName(id));
        EXPECT_EQ(ParseSongName(SongName(id)), id);
    }
    EXPECT_EQ(SaveDataManager::ScoreKey(MusicID::SUNNY_SPLASH, BlockDifficulty::EASY),
              "SUNNY_SPLASH_EASY_MAX_SCORE");
    EXPECT_EQ(SaveDataManager::PurchasedKey(MusicID::TIDAL_TURBO, BlockDifficulty::HARD),
              "TIDAL_TURBO_HARD_PURCHASED");
}

TEST(SongIdentity, APlayersSongIsNamedByItsFilesHash) {
    const MusicID id = ImportedSongId(0x0123456789abcdefull);
    EXPECT_TRUE(IsImportedSong(id));
    EXPECT_FALSE(IsCatalogueSong(id));
    EXPECT_EQ(ImportedSongId(0x0123456789abcdefull), id);
    EXPECT_NE(ImportedSongId(0x0123456789abcdeeull), id);
    const std::string name = SongName(id);
    EXPECT_EQ(name.substr(0, 3), "MY_");
    EXPECT_EQ(name.size(), 11u);
    EXPECT_EQ(SongNameText(id).view(), name);
    EXPECT_EQ(ParseSongName(name), id);
    EXPECT_EQ(SaveDataManager::ScoreKey(id, BlockDifficulty::MEDIUM), name + "_MEDIUM_MAX_SCORE");
    // Every hash gives a song outside the catalogue.
    for (uint64_t hash : {0ull, 1ull, ~0ull, 0xffffffffull, 0xffffffff00000000ull})
        EXPECT_TRUE(IsImportedSong(ImportedSongId(hash))) << hash;
}

TEST(SongIdentity, NamesThatAreNoSongReadAsNothing) {
    for (const char* name :
         {"", "MY_", "MY_4000000", "MY_400000000", "MY_4000000g", "MY_4abcdef0", "MY_00000001",
          "MY_3FFFFFFF", "MY_80000000", "my_40000000", "SUNNY_SPLASH_", "MY_4000000 "})
        EXPECT_FALSE(ParseSongName(name)) << name;
    EXPECT_EQ(SongName(static_cast<MusicID>(25)), "");
    EXPECT_EQ(SongName(static_cast<MusicID>(-1)), "");
    EXPECT_EQ(SongNameText(static_cast<MusicID>(25)).view(), "");
}

}  // namespace
