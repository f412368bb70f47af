// floatwell-blocks: the block designer's tool. `path loop|vertical` lays out the rider points of
// a loop block as the makers do and prints them as JSON points; `check` reads every design of
// content/blocks as the game does and names each design that cannot be used, and each one that
// is missing, and why (exit 1).

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/message_text.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/json_file.hpp"
#include "game/player/loop_maker.hpp"
#include "tools/cli_parse.hpp"

namespace {

// The same reading and the same checks as the game's start-up, every problem listed.
int RunCheck(const std::string& contentDir) {
    BlockDesignFolder folder;
    try {
        folder = content::ReadBlockDesignFolder(contentDir);
    } catch (const content::ContentError& e) {
        std::cerr << e.what() << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    for (const BlockDesignFile& file : folder.files) {
        if (!file.design) continue;
        const BlockDesignDescription& d = *file.design;
        std::cout << fmt::format("{}: {} {}{}, {} triggers, {} path points\n", file.shown,
                                 EnumName(d.name), EnumName(d.blockType),
                                 d.isAnimatedBlock ? " (long)" : "", d.triggers.size(),
                                 d.path.size());
    }
    for (const std::string& line :
         engine::ProblemLines(folder.problems.size(), [&](size_t i) { return folder.problems[i]; }))
        std::cout << line << "\n";
    if (!folder.problems.empty()) {
        std::cerr << fmt::format("{} problem(s) in {} design files\n", folder.problems.size(),
                                 folder.files.size());
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    std::cout << fmt::format("{} designs, no problems\n", folder.files.size());
    return engine::ToInt(engine::ExitCode::DONE);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"floatwell-blocks: lay out loop paths and check the block designs"};
    app.require_subcommand(1);
    std::string contentDir = engine::paths::DefaultContentDir();
    app.add_option("--content", contentDir, "content folder")->capture_default_str();
    app.fallthrough();

    // A coordinate or an angle: a real number of sensible size (nan, inf and 1e39 are refused).
    const CLI::Validator sensible(
        [](std::string& text) -> std::string {
            try {
                const double v = std::stod(text);
                if (std::isfinite(v) && std::abs(v) <= 1e6) return {};
            } catch (const std::exception&) {
            }
            return "must be a number from -1000000 to 1000000";
        },
        "NUMBER");

    CLI::App* path = app.add_subcommand("path", "print the rider points of a loop");
    std::string kind;
    LoopMakerSettings s;
    std::vector<float> start{0, 0, 0}, end{0, 0, 0};
    bool closed = false, reverse = false, angles = false;
    path->add_option("KIND", kind, "loop (a corkscrew along z) or vertical (head over heels)")
        ->required()
        ->check(CLI::IsMember({"loop", "vertical"}));
    // Far more points than any slide needs, and few enough to print.
    path->add_option("--samples", s.samples, "points once round")
        ->required()
        ->check(CLI::Range(0, 100000));
    path->add_option("--radius", s.radius, "radius")->required()->check(sensible);
    path->add_option("--offset", s.Offset, "start angle in degrees")
        ->capture_default_str()
        ->check(sensible);
    path->add_option("--y-angle", s.yAngle, "added to y")->capture_default_str()->check(sensible);
    path->add_option("--x-angle", s.xAngle, "added to x (loop) or z (vertical)")
        ->capture_default_str()
        ->check(sensible);
    path->add_option("--start", start, "start marker x y z")->expected(3)->check(sensible);
    path->add_option("--end", end, "end marker x y z")->expected(3)->check(sensible);
    path->add_flag("--closed", closed, "add the point one whole turn on, closing the circle");
    path->add_flag("--reverse", reverse, "list the points last first (ride the other way round)");
    path->add_flag("--angles", angles, "log the turn between consecutive points (vertical)");

    CLI::App* check = app.add_subcommand("check", "check every block design");

    if (auto code = ParseToolArguments(app, argc, argv)) return *code;
    if (*check) return RunCheck(contentDir);

    s.start = {start[0], start[1], start[2]};
    s.end = {end[0], end[1], end[2]};
    const bool vertical = kind == "vertical";
    std::vector<glm::vec3> points =
        vertical ? VerticalLoopMaker::CreatePath(s) : LoopMaker::CreatePath(s);
    if (closed && s.samples > 0) {
        // The sample one turn on: the first point's circle position at the end's advance.
        LoopMakerSettings once = s;
        once.samples = 1;
        glm::vec3 p =
            vertical ? VerticalLoopMaker::CreatePath(once)[0] : LoopMaker::CreatePath(once)[0];
        if (vertical)
            p.x = s.end.x + s.start.x;
        else
            p.z = s.end.z + s.start.z;
        points.push_back(p);
    }
    if (reverse) std::reverse(points.begin(), points.end());
    if (angles) VerticalLoopMaker::CalculateAngleBetweenPoints(points);
    nlohmann::json out = nlohmann::json::array();
    for (const glm::vec3& p : points) {
        // Adding zero turns a negative zero into a plain one.
        const auto r = [](float v) { return std::round(double(v) * 100.0) / 100.0 + 0.0; };
        out.push_back({r(p.x), r(p.y), r(p.z)});
    }
    std::cout << out.dump() << "\n";
    return engine::ToInt(engine::ExitCode::DONE);
}
