#pragma once
// The block designs (content/blocks/*.json, one file per BlockName) and the designs each level
// may use (content/spawner_levels.json, one entry per level index). A design says its kind,
// whether it is a long (animated) block, the look of its slide, water and side decorations,
// where its "items" holder sits and which trigger volumes it carries; the world builder turns
// each into a block template at start-up. Every problem stops start-up with one line naming the
// file and the field.

#include <array>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "game/core/block_name.hpp"
#include "game/core/block_types.hpp"
#include "game/level/block_trigger.hpp"

inline constexpr std::string_view kBlockDesignsFolder = "blocks";
inline constexpr std::string_view kSpawnerLevelsFileName = "spawner_levels.json";

struct BlockTriggerDescription {
    BlockTrigger kind = BlockTrigger::ENTERING;
    glm::vec3 at{0.f};  // local centre
    glm::vec3 size{80.f, 80.f, 4.f};
};

// A row of props along one or both sides of the slide.
struct BlockDecorationDescription {
    std::string shape;    // see kDecorationShapes
    std::string side;     // "left", "right", "both" or "over" (spanning the slide)
    float from = 0.f;     // local z of the first prop
    float every = 100.f;  // between props
    int count = 1;
    float distance = 30.f;  // from the slide's centre line
    float scale = 1.f;
    engine::Color color = engine::Color::White();
};

inline constexpr std::array<std::string_view, 9> kDecorationShapes{
    "palm", "pillar", "umbrella", "buoy", "flag", "rock", "lamp", "arch", "ramp"};
inline constexpr std::array<std::string_view, 4> kRailStyles{"none", "tube", "fence", "double"};

struct BlockDesignDescription {
    std::string file;  // as shown in messages
    BlockName name = BlockName::DESIGN_1;
    BlockType blockType = BlockType::NORMAL;
    bool isAnimatedBlock = false;
    float length = 300.f;
    float slideWidth = 40.f;
    float slideDepth = 7.f;
    // The slide drops this much from its start to its end (the pool's run-in).
    float slideDrop = 0.f;
    float slideLength = 300.f;
    float waterWidth = 28.f;
    std::string rails = "none";
    engine::Color railColor = engine::Color::White();
    std::vector<BlockDecorationDescription> decorations;
    glm::vec3 itemsAt{0.f};
    std::vector<BlockTriggerDescription> triggers;
    // Points of the rider's "Path", in order; the slide of a long loop is swept along them.
    std::vector<glm::vec3> path;
    // A vertical loop's rider speed along its path.
    float riderSpeed = 0.f;
    // A jump's gap in the slide (local z, none when gapFrom is 0) and the height its ramp rises.
    float gapFrom = 0.f, gapTo = 0.f, rampHeight = 0.f;
    // The pool basin (POOL designs): from local z, its length, width and water depth below the
    // slide's end, and where the splash goes up.
    bool hasPool = false;
    float poolFrom = 0.f, poolLength = 0.f, poolWidth = 0.f, poolDepth = 0.f, splashZ = 0.f;

    const BlockTriggerDescription* Trigger(BlockTrigger kind) const;
};

struct SpawnerContent {
    // Indexed by BlockName value.
    std::array<BlockDesignDescription, kBlockNameCount> designs;
    // Entry i: the designs level index i may use.
    std::vector<std::vector<BlockName>> levelBlockNames;
    // Read from the content folder (a default-made one holds no designs).
    bool loaded = false;
};

// One *.json file of content/blocks as the game reads it.
struct BlockDesignFile {
    std::string shown;                             // "blocks/jump.json"
    std::optional<BlockDesignDescription> design;  // none when the file cannot be used
};

struct BlockDesignFolder {
    std::vector<BlockDesignFile> files;  // in name order
    // One line for each file that cannot be used, in name order, then one for each design given
    // twice or by no file.
    std::vector<std::string> problems;
};

namespace content {

// One design file; throws ContentError "FILE: field F: reason".
BlockDesignDescription ReadBlockDesign(const nlohmann::json& root, const std::string& shownFile);

// Every file of content/blocks read and checked as the game does at start-up, the designer
// tool's check included. Throws ContentError when the folder itself cannot be read.
BlockDesignFolder ReadBlockDesignFolder(const std::string& contentDir);

// Every design file of content/blocks and the per-level lists. `kindsByLevel[i]` are the kinds
// the block plan of level i can place (the pool and straight blocks included); a list that
// lacks a design of one of them is an error. Throws ContentError.
SpawnerContent LoadSpawnerContent(const std::string& contentDir,
                                  const std::vector<std::set<BlockType>>& kindsByLevel);

}  // namespace content

// The game's entry: false after one error line when the content cannot be used.
bool LoadSpawnerContentForGame(const std::string& contentDir,
                               const std::vector<std::set<BlockType>>& kindsByLevel,
                               SpawnerContent& out);
