#include "game/world/world_content.hpp"

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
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
#include "game/core/song_list_source.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/world/art/art.hpp"
#include "game/world/dressing_catalogues.hpp"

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

}  // namespace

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

bool LoadAllContent(const WorldOptions& options) {
    engine::Resources::SetResourcesDir(options.resourcesDir);
    try {
        content::SetCurrentSettings(content::LoadSettings(options.contentDir));
        content::SetCurrentScenes(content::LoadScenes(options.contentDir));
        SetLegacySongList(content::LoadLegacyMusic(options.contentDir));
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
    for (const LevelContentProblem& p : mismatches) engine::Log::Error("Error: " + p.Text());
    if (!mismatches.empty()) {
        engine::Log::Error("Error: the song list and the block levels disagree at " +
                           std::to_string(mismatches.size()) + " level(s); the game cannot start");
        return false;
    }
    if (!LoadSpawnerContentForGame(options.contentDir, KindsByLevel(Catalogue()), Spawning()))
        return false;
    const std::vector<std::string> disagreements = RideDisagreements(Spawning());
    for (const std::string& line : disagreements) engine::Log::Error("Error: " + line);
    return disagreements.empty();
}

const SpawnerContent& SpawningContent() {
    return Spawning();
}

const std::vector<LevelSongInfo>& LevelSongs() { return Catalogue().songs; }

std::array<MusicalKey, kMusicIdCount> SongKeys() {
    return SongKeysById(Catalogue().songs);
}

void InstallLevels(BlockLevelsManager& manager) {
    InstallLevelCatalogue(Catalogue(), Looks(), manager);
}

}  // namespace world
