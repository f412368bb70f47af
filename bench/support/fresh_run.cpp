/*
 * Empties the folder, seeds a save there and returns headless options that name the same file.
 */
#include "support/fresh_run.hpp"

#include "engine/backends/sqlite/sqlite_store.hpp"

namespace bench {

AppOptions FreshRun(const std::filesystem::path& dir) {
    // Must come before the save is opened, or it would delete the setting just written.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string save = (dir / "save.db").string();
    if (auto store = engine::SqliteStore::Open(save)) store->Set("PRIVACY_POLICY_SHOWN", 1);
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.content = FLOATWELL_SOURCE_DIR "/content";
    options.resources = FLOATWELL_BINARY_DIR "/resources";
    options.save = save;
    return options;
}

}  // namespace bench
