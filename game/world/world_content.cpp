/*
 * Loads the game's content into static objects that live as long as the program, and hands it to
 * the managers. LoadAllContent has to succeed before the accessors give useful results. The
 * player's songs are appended behind the catalogue's in the song list and the design lists, and
 * the catalogue's share is remembered so that a reload can replace just the appended part.
 * ReloadMySongs then passes the new lists to whichever managers exist.
 */
#include "game/world/world_content.hpp"

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/block_rides.hpp"
#include "game/content/json_file.hpp"
#include "game/content/legacy_music.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/level_index_check.hpp"
#include "game/content/run_rules_file.hpp"
#include "game/content/scenes_loader.hpp"
#include "game/content/settings.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/song_list_source.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/mysongs/my_songs_levels.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/world/art/art.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/spawn_templates.hpp"

namespace world {

namespace {
LevelCatalogue& Catalogue() {
    static LevelCatalogue catalogue;
    return catalogue;
}

SpawnerContent& Spawning() {
    static SpawnerContent spawning;
    return spawning;
}

// The player's songs as the content holds them, and the catalogue's lists they are added to.
struct MySongsContent {
    std::string folder;
    MySongsLevels levels;
    // The song list as it was before any player's song was added; each load of the player's songs
    // copies it afresh.
    std::shared_ptr<const ScriptableMusic> catalogueMusic;
    // How many design lists belong to the catalogue; the lists from this index on are the
    // player's.
    size_t catalogueDesigns = 0;
};

MySongsContent& Mine() {
    static MySongsContent mine;
    return mine;
}

}  // namespace

// The library is filled once, on the first call, and every later call returns the same one.
LevelLookLibrary& Looks() {
    // Our painted materials replace the plain stand-ins, so the level files' look names show as
    // real water, slides and skies.
    static LevelLookLibrary looks = [] {
        LevelLookLibrary library;
        for (const LevelLook& look : LevelLookVocabulary())
            library.Register(look.name, art::GetMaterial(look.name));
        return library;
    }();
    return looks;
}

// Stops at the first stage that fails. Whatever earlier stages have set by then stays set, so a
// false result means the content is incomplete and must not be played.
bool LoadAllContent(const WorldOptions& options) {
    engine::Resources::SetResourcesDir(options.resourcesDir);
    try {
        content::SetCurrentSettings(content::LoadSettings(options.contentDir));
        content::SetCurrentScenes(content::LoadScenes(options.contentDir));
        SetLegacySongList(content::LoadLegacyMusic(options.contentDir));
        // Both files are read before the rules are set, so an error in either one leaves the
        // current rules as they were.
        content::SetCurrentRunRules(
            {content::LoadCoins(options.contentDir), content::LoadPowerUps(options.contentDir)});
        SetDressingCatalogues(content::LoadDressing(options.contentDir, DressingLookNames()));
    } catch (const std::exception& e) {
        // ContentError names the file; anything else still ends here as one line, not an abort.
        engine::Log::Error("Error: " + engine::OneLineText(e.what()));
        return false;
    }
    if (!content::LoadAudioContentForGame(options.contentDir)) return false;
    if (!LoadLevelCatalogueForGame(options.contentDir, Looks(), Catalogue())) return false;
    LevelContentProblems mismatches;
    CheckLevelIndexes(*content::CurrentAudioContent().music, Catalogue().description, mismatches);
    // Every mismatch is logged before giving up, so one start shows all the levels that need
    // correcting.
    for (const LevelContentProblem& p : mismatches) engine::Log::Error("Error: " + p.Text());
    if (!mismatches.empty()) {
        engine::Log::Error("Error: the song list and the block levels disagree at " +
                           std::to_string(mismatches.size()) + " level(s); the game cannot start");
        return false;
    }
    // The level kinds come from the catalogue, so it must be loaded by now.
    if (!LoadSpawnerContentForGame(options.contentDir, KindsByLevel(Catalogue()), Spawning()))
        return false;
    const std::vector<std::string> disagreements = RideDisagreements(Spawning());
    for (const std::string& line : disagreements) engine::Log::Error("Error: " + line);
    if (!disagreements.empty()) return false;
    Mine() = {};
    // Must be taken before LoadMySongsContent runs, because that replaces the current music with a
    // list that includes the player's songs.
    Mine().catalogueMusic = content::CurrentAudioContent().music;
    Mine().catalogueDesigns = Spawning().levelBlockNames.size();
    // Returns no result: songs that are skipped give warnings and do not stop the game from
    // starting.
    LoadMySongsContent(options.songsDir);
    return true;
}

void LoadMySongsContent(const std::string& songsFolder) {
    MySongsContent& mine = Mine();
    mine.folder = songsFolder;
    std::vector<std::string> skipped;
    // An empty folder name means no player's songs, and the folder is not read.
    const std::vector<MySong> songs =
        songsFolder.empty() ? std::vector<MySong>{} : LoadMySongs(songsFolder, skipped);
    mine.levels = LevelsOfMySongs(songs, Spawning(), Looks(), skipped);
    // Logged only after both steps, since the songs can be left out while reading them or while
    // making their levels.
    for (const std::string& line : skipped)
        engine::Log::Warning("Warning: " + line + "; the song is left out of My songs");

    // A new list is built instead of changing the current one, so anyone still holding the old
    // pointer keeps the old songs until given the new list.
    auto music = std::make_shared<ScriptableMusic>();
    if (mine.catalogueMusic) *music = *mine.catalogueMusic;
    music->music.insert(music->music.end(), mine.levels.music.begin(), mine.levels.music.end());
    content::SetCurrentAudioContent({content::CurrentAudioContent().sounds, std::move(music)});
    std::vector<std::vector<BlockName>>& designs = Spawning().levelBlockNames;
    // Drops the lists of the previous load before adding the new ones. With 40 catalogue lists and
    // 3 songs there are 43; after one song is removed, this cuts back to 40 and the insert makes
    // 42. Without it each reload would pile up more lists.
    designs.resize(mine.catalogueDesigns);
    designs.insert(designs.end(), mine.levels.designs.begin(), mine.levels.designs.end());
}

const std::string& MySongsFolder() {
    return Mine().folder;
}

int CatalogueLevelCount() {
    // Counts the remembered catalogue list, not the current one, so the player's songs never
    // change the result. It is 0 before the content is loaded.
    return Mine().catalogueMusic ? static_cast<int>(Mine().catalogueMusic->music.size()) : 0;
}

float MySongSeconds(MusicID song) {
    const auto it = Mine().levels.seconds.find(song);
    return it == Mine().levels.seconds.end() ? 0.f : it->second;
}

std::vector<MusicID> MySongIds() {
    std::vector<MusicID> ids;
    // A song is listed if it has an entry in the lengths, the same map MySongSeconds looks in.
    for (const auto& [song, seconds] : Mine().levels.seconds) ids.push_back(song);
    return ids;
}

void ReloadMySongs() {
    // The argument refers to the very string that the function assigns to; assigning a std::string
    // to itself leaves it unchanged.
    LoadMySongsContent(Mine().folder);
    if (auto* audio = AudioManager::Instance())
        audio->musicAsset = content::CurrentAudioContent().music;
    // Comes after the audio manager has received the new list, and SongListFromAudioManager is
    // called only then. Keep this order.
    if (auto* save = SaveDataManager::Instance())
        save->normalMusicScriptable = SongListFromAudioManager();
    if (auto* levels = BlockLevelsManager::Instance())
        levels->SetMySongsLevels(Mine().levels.blockLevels, Mine().levels.seconds);
    if (auto* spawner = SpawnerManager::Instance())
        spawner->ReplaceLevelDatas(LevelSpawnerDatas(Spawning()));
}

const SpawnerContent& SpawningContent() {
    return Spawning();
}

const std::vector<LevelSongInfo>& LevelSongs() {
    return Catalogue().songs;
}

std::array<MusicalKey, kMusicIdCount> SongKeys() {
    return SongKeysById(Catalogue().songs);
}

void InstallLevels(BlockLevelsManager& manager) {
    InstallLevelCatalogue(Catalogue(), Looks(), manager);
    // Gives a new manager the same levels and lengths that ReloadMySongs gives a running one, so a
    // change to what is passed belongs in both places.
    manager.mySongsBlockLevels = Mine().levels.blockLevels;
    manager.SetOtherSongSeconds(Mine().levels.seconds);
}

}  // namespace world
