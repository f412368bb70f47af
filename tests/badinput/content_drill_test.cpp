// Seeded damage to every content file, loaded the way the app loads it at start-up: the game
// either starts, or stops with error lines that name the damaged file. Never a crash, a hang, an
// exception escaping or a sanitizer report.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "content_folder.hpp"
#include "content_judge.hpp"
#include "drill.hpp"
#include "engine/core/log.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/level/item_grid.hpp"
#include "game/level/lateral_reach.hpp"
#include "game/spawning/block.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"
#include "mutation.hpp"

namespace {

// Shards run as separate tests, so ctest spreads the drill over the machine's cores.
constexpr int kShards = 8;
constexpr size_t kDefaultCases = 2000;

world::WorldOptions Options(const std::string& contentDir) {
    world::WorldOptions options;
    options.contentDir = contentDir;
    options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
    return options;
}

std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
    return lines;
}

// A block that loaded can be ridden as the player rides: its parts lie where numbers can be
// computed with, it meets each of its trigger volumes wherever it steers (else the block is never
// recycled and the run never ends), and it can reach every lane of the items holder at the
// height it rides at (else the coins are lost).
std::string UnridableDesign() {
    const float steer = kDefaultLateralDisplacement;
    const float lane = Block::LaneX(kSectionLanes - 1);
    for (const BlockDesignDescription& d : world::SpawningContent().designs) {
        const auto sane = [&](const glm::vec3& v) {
            for (int axis = 0; axis < 3; ++axis)
                if (!std::isfinite(v[axis]) || std::abs(v[axis]) > 10.f * d.length) return false;
            return true;
        };
        bool ok = sane(d.itemsAt) && std::abs(d.itemsAt.x) + lane <= steer &&
                  std::abs(d.itemsAt.y) <= 2.f;
        for (const glm::vec3& p : d.path) ok = ok && sane(p);
        if (!ok) return d.file + " loaded with a path or an items holder the player cannot ride";
        for (const BlockTriggerDescription& t : d.triggers) {
            const glm::vec3 low = t.at - t.size * 0.5f, high = t.at + t.size * 0.5f;
            if (!sane(t.at) || !sane(t.size) || low.x > -steer || high.x < steer || low.y > 0.f ||
                high.y < 0.f || t.at.z < 0.f || t.at.z > d.length)
                return d.file + " loaded with a \"" + std::string(EnumName(t.kind)) +
                       "\" the player can miss";
        }
    }
    return {};
}

class ContentDrill : public ::testing::TestWithParam<int> {};

TEST_P(ContentDrill, EveryDamagedFileLoadsOrIsRefusedWithALineNamingIt) {
    const int shard = GetParam();
    const drill::Plan plan = drill::ReadPlan(kDefaultCases);
    drill::ContentFolder folder("content-" + std::to_string(shard));
    const std::vector<std::string>& files = folder.Files();
    ASSERT_GT(files.size(), 40u);
    engine::Log::SetConsoleEnabled(false);
    drill::CaseNote::Install();

    int refused = 0, loaded = 0;
    for (size_t index = static_cast<size_t>(shard); index < plan.cases; index += kShards) {
        if (!plan.Runs(index)) continue;
        const size_t file = index % files.size();
        drill::Rng rng(drill::CaseSeed(plan.seed, index));
        const drill::Mutated damage = drill::MutateJson(folder.Original(file), rng);
        const std::string label =
            fmt::format("{}: {} [{}]", files[file], damage.what, drill::Replay(plan, index));
        drill::CaseNote::Begin(label);
        folder.Write(file, damage);

        engine::LogCapture log;
        bool ok = false;
        std::string escaped;
        try {
            ok = world::LoadContent(Options(folder.Dir().string()));
        } catch (const std::exception& e) {
            escaped = std::string("an exception escaped: ") + e.what();
        } catch (...) {
            escaped = "an exception of an unknown type escaped";
        }
        std::string problem =
            escaped.empty() ? drill::JudgeContentLoad(files[file], ok, ErrorLines(log)) : escaped;
        if (problem.empty() && ok) problem = UnridableDesign();
        EXPECT_EQ(problem, "") << label;
        if (plan.verbose) {
            const std::vector<std::string> errors = ErrorLines(log);
            std::printf("%s\n  -> %s\n", label.c_str(),
                        ok               ? "loaded"
                        : errors.empty() ? "refused"
                                         : errors.front().substr(0, 240).c_str());
        }
        (ok ? loaded : refused) += 1;
        folder.Restore(file);
        drill::CaseNote::End();
    }
    // Whatever the damaged cases left behind, the shipped content still loads cleanly.
    engine::LogCapture log;
    EXPECT_TRUE(world::LoadContent(Options(folder.Dir().string())));
    EXPECT_EQ(drill::JudgeContentLoad("", true, ErrorLines(log)), "");
    std::printf("content drill shard %d: %d refused, %d loaded (seed %llu)\n", shard, refused,
                loaded, static_cast<unsigned long long>(plan.seed));
}

INSTANTIATE_TEST_SUITE_P(Shards, ContentDrill, ::testing::Range(0, kShards));

}  // namespace
