// floatwell-art: paints the game's art once, at build time, into OUT/Art/painted_art.bin (and the
// font's atlas into OUT/Art/font_atlas.bin), which the game reads instead of painting at every
// start (game/world/art/baked_art.hpp).
//
//   floatwell-art --out DIR
//
// Files already made from this build's painters and face are only marked as new, so the build's
// dependency on them holds without painting again.

#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/world/art/baked_art.hpp"
#include "tools/cli_parse.hpp"

int main(int argc, char** argv) {
    std::string out;
    CLI::App app{"Paints Floatwell's art into the built resources"};
    app.add_option("--out", out, "resources folder to write Art/painted_art.bin into")->required();
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    const std::string path = art::BakedArtPath(out);
    if (art::BakedArtIsCurrent(out)) {
        for (const std::string& file : {path, art::BakedFontAtlasPath(out)}) {
            std::error_code error;
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(),
                                             error);
        }
        engine::Log::Info(path + " is up to date");
        return 0;
    }
    std::string why;
    if (!art::BakeAllArt(out, why)) {
        engine::Log::Error("Error: floatwell-art: " + why);
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    }
    engine::Log::Info("Painted " + std::to_string(art::PaintedTextureCount()) + " textures into " +
                      path);
    return 0;
}
