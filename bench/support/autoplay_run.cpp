/*
 * Prepares a benchmark run in layers: a new folder with its save, headless options on that save,
 * then a level and the bot on top. Both folder functions must agree on the name save.db.
 */
#include "autoplay_run.hpp"

#include <unistd.h>

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawner.hpp"

namespace bench {

std::filesystem::path FreshSaveFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("floatwell-bench-" + name + "-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring its old save along, so it
    // goes first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (auto store = engine::SqliteStore::Open((dir / "save.db").string()))
        store->Set("PRIVACY_POLICY_SHOWN", 1);
    return dir;
}

AppOptions HeadlessOptions(const std::filesystem::path& folder) {
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.content = FLOATWELL_SOURCE_DIR "/content";
    options.resources = FLOATWELL_BINARY_DIR "/resources";
    options.save = (folder / "save.db").string();
    return options;
}

AppOptions AutoplayOptions(const std::filesystem::path& folder, int level) {
    AppOptions options = HeadlessOptions(folder);
    options.level = level;
    options.autoplay = true;
    return options;
}

bool InRunProper() {
    const PlayerController* player = Floatwell::Core::CurrentRun().player.Get();
    const Spawner* spawner = Floatwell::Core::CurrentRun().spawner.Get();
    // The counter starts at the initial number of blocks, so only a strictly greater value shows a
    // block laid beyond the first row.
    return player && spawner && player->CanMove() && !player->PoolReached() &&
           spawner->blocksCounter > spawner->initialNumberOfBlocks;
}

}  // namespace bench
