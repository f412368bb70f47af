/*
 * Reads the block design files and the per-level lists of designs into one SpawnerContent,
 * checking values on the way. ReadBlockDesign turns one JSON object into a description and throws
 * at its first fault. ReadBlockDesignFolder runs it over the folder and gathers those throws as
 * problem lines, so one pass reports on the whole folder. LoadSpawnerContent stops at the first of
 * these lines, then files the designs by name before it reads the levels, whose check needs each
 * design's kind. LoadSpawnerContentForGame turns the exception into a log line and false. Code
 * after a Fail call relies on it throwing.
 */
#include "game/content/block_designs_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/block_geometry_rules.hpp"
#include "game/content/json_file.hpp"
#include "game/content/level_blocks_file.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/special_block_rules.hpp"

namespace {

// The volumes every block needs: entering it, recycling the oldest block, leaving it.
constexpr std::array<BlockTrigger, 3> kRequiredTriggers{BlockTrigger::ENTERING, BlockTrigger::MOVE,
                                                        BlockTrigger::END};
// Lengths beyond this would leave gaps the spawner does not expect.
constexpr float kMaxBlockLength = 900.f;

template <size_t N>
bool OneOf(std::string_view text, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

glm::vec3 ReadVec3(const content::Fields& owner, std::string_view key) {
    const content::Fields list = owner.Array(key);
    // The size is checked before the loop indexes the nodes, so a list of two or four numbers
    // fails here with the same message as a wrong element.
    if (list.Size() != 3) owner.Fail(key, "expected three numbers [x, y, z]");
    glm::vec3 v;
    for (size_t i = 0; i < 3; ++i) {
        if (!list.Node()[i].is_number()) owner.Fail(key, "expected three numbers [x, y, z]");
        v[static_cast<int>(i)] = list.FloatAt(i);
    }
    return v;
}

engine::Color ReadColor(const content::Fields& owner, std::string_view key,
                        engine::Color fallback) {
    // An absent key means the fallback, but a key that is present must parse; a mistyped colour is
    // never replaced by the default.
    if (!owner.Has(key)) return fallback;
    const std::string text = owner.String(key);
    engine::Color color;
    if (!ParseFogColor(text, color))
        owner.Fail(key, fmt::format("'{}' is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"",
                                    engine::Excerpt(text)));
    return color;
}

float PositiveFloat(const content::Fields& owner, std::string_view key, float fallback) {
    const float v = owner.FloatOr(key, fallback);
    // Written as a negation so that NaN, which is not greater than anything, is refused too. The
    // fallback goes through the same test.
    if (!(v > 0.f)) owner.Fail(key, "must be more than 0");
    return v;
}

BlockDecorationDescription ReadDecoration(const content::Fields& d) {
    BlockDecorationDescription out;
    out.shape = d.String("shape");
    if (!OneOf(out.shape, kDecorationShapes))
        d.Fail("shape", fmt::format("unknown shape '{}'", engine::Excerpt(out.shape)));
    out.side = d.StringOr("side", "both");
    if (out.side != "left" && out.side != "right" && out.side != "both" && out.side != "over")
        d.Fail("side",
               fmt::format("'{}' is not left, right, both or over", engine::Excerpt(out.side)));
    out.from = d.FloatOr("from", 0.f);
    out.every = d.FloatOr("every", 100.f);
    out.count = d.IntOr("count", 1);
    if (out.count < 1 || out.count > 64) d.Fail("count", "must be 1 to 64");
    out.distance = d.FloatOr("distance", 30.f);
    out.scale = PositiveFloat(d, "scale", 1.f);
    out.color = ReadColor(d, "color", engine::Color::White());
    return out;
}

BlockTriggerDescription ReadTrigger(const content::Fields& t) {
    BlockTriggerDescription out;
    const std::string name = t.String("name");
    const std::optional<BlockTrigger> kind = ParseBlockTrigger(name);
    if (!kind)
        t.Fail("name",
               fmt::format("'{}' is not a trigger volume the player knows", engine::Excerpt(name)));
    out.kind = *kind;
    out.at = ReadVec3(t, "at");
    if (t.Has("size")) out.size = ReadVec3(t, "size");
    if (!(out.size.x > 0.f && out.size.y > 0.f && out.size.z > 0.f))
        t.Fail("size", "every side must be more than 0");
    return out;
}

// Gives the file expected to hold a design, for the missing-design check only.
// ReadBlockDesignFolder takes a design's name from inside its file, so a design in a file with
// another name still counts.
std::string DesignFileName(BlockName name) {
    // File names are plain English and ASCII: "DISEÑO_3" (the design's name in the content) is
    // blocks/design_3.json, "META_1" blocks/meta_1.json.
    std::string text(EnumName(name));
    constexpr std::string_view kSpanishDesign = "DISEÑO_";
    // size() counts bytes, so the multi-byte Ñ is cut whole; the loop below lowers just A to Z and
    // would leave it in the file name.
    if (text.rfind(kSpanishDesign, 0) == 0) text = "DESIGN_" + text.substr(kSpanishDesign.size());
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text + ".json";
}

std::string Shown(std::string_view fileName) {
    return std::string(kBlockDesignsFolder) + "/" + std::string(fileName);
}

}  // namespace

// A linear search that returns the first match, or null. The pointer goes into the triggers
// vector, so a later push_back can invalidate it.
const BlockTriggerDescription* BlockDesignDescription::Trigger(BlockTrigger kind) const {
    for (const BlockTriggerDescription& t : triggers)
        if (t.kind == kind) return &t;
    return nullptr;
}

namespace content {

BlockDesignDescription ReadBlockDesign(const nlohmann::json& root, const std::string& shownFile) {
    const Fields top(root, shownFile);
    if (!root.is_object()) top.FailHere("expected an object");
    BlockDesignDescription d;
    d.file = shownFile;
    const std::string name = top.String("name");
    const auto parsedName = ParseBlockName(name);
    if (!parsedName)
        top.Fail("name", fmt::format("unknown block design '{}'", engine::Excerpt(name)));
    d.name = *parsedName;
    const std::string kind = top.String("blockType");
    const auto parsedKind = ParseBlockType(kind);
    if (!parsedKind)
        top.Fail("blockType", fmt::format("unknown block kind '{}'", engine::Excerpt(kind)));
    d.blockType = *parsedKind;
    d.isAnimatedBlock = top.Bool("isAnimatedBlock");
    // Read before the slide, whose length falls back to this value: a design of length 450 with no
    // slide length gets a slide of 450.
    d.length = PositiveFloat(top, "length", 300.f);
    if (d.length > kMaxBlockLength)
        top.Fail("length", fmt::format("must be at most {}", kMaxBlockLength));

    const Fields slide = top.Object("slide");
    d.slideWidth = PositiveFloat(slide, "width", 40.f);
    d.slideDepth = PositiveFloat(slide, "depth", 7.f);
    d.slideLength = PositiveFloat(slide, "length", d.length);
    d.slideDrop = slide.FloatOr("drop", 0.f);
    d.rails = slide.StringOr("rails", "none");
    if (!OneOf(d.rails, kRailStyles))
        slide.Fail("rails", fmt::format("unknown rail style '{}'", engine::Excerpt(d.rails)));
    d.railColor = ReadColor(slide, "railColor", engine::Color::White());

    const Fields water = top.Object("water");
    d.waterWidth = PositiveFloat(water, "width", 28.f);

    if (top.Has("decorations")) {
        const Fields list = top.Array("decorations");
        for (size_t i = 0; i < list.Size(); ++i)
            d.decorations.push_back(ReadDecoration(list.At(i)));
    }

    const Fields items = top.Object("items");
    d.itemsAt = ReadVec3(items, "at");

    const Fields triggers = top.Array("triggers");
    for (size_t i = 0; i < triggers.Size(); ++i) {
        BlockTriggerDescription t = ReadTrigger(triggers.At(i));
        // Trigger finds just the first of two volumes of one kind, so a duplicate has to fail
        // before it is stored.
        if (d.Trigger(t.kind))
            triggers.At(i).Fail("name", fmt::format("'{}' is listed twice", EnumName(t.kind)));
        d.triggers.push_back(std::move(t));
    }
    // Once this loop passes, Trigger(ENTERING) is never null, which the pool check at the end
    // relies on.
    for (BlockTrigger required : kRequiredTriggers)
        if (!d.Trigger(required))
            top.Fail("triggers", fmt::format("has no \"{}\"", EnumName(required)));

    if (top.Has("path")) {
        const Fields path = top.Array("path");
        for (size_t i = 0; i < path.Size(); ++i) {
            const auto& point = path.Node()[i];
            if (!point.is_array() || point.size() != 3 || !point[0].is_number() ||
                !point[1].is_number() || !point[2].is_number())
                path.At(i).FailHere("expected three numbers [x, y, z]");
            const Fields xyz = path.At(i);
            d.path.push_back({xyz.FloatAt(0), xyz.FloatAt(1), xyz.FloatAt(2)});
        }
    }
    if (d.blockType == BlockType::LOOP_SINGLE && d.path.size() < 2)
        top.Fail("path", "a loop block needs a \"Path\" of at least two points");
    if (d.isAnimatedBlock && d.path.size() < 2)
        top.Fail("path", "a long (animated) block needs a \"Path\" of at least two points");

    d.riderSpeed = top.FloatOr("riderSpeed", 0.f);
    // With no gap object the three fields keep 0, which stands for a slide without a gap. When
    // there is one, from and to have no fallback, unlike rampHeight.
    if (top.Has("gap")) {
        const Fields gap = top.Object("gap");
        d.gapFrom = gap.Float("from");
        d.gapTo = gap.Float("to");
        d.rampHeight = gap.FloatOr("rampHeight", 0.f);
    }
    // hasPool follows from the block type alone, so a pool object in a design of another type is
    // not read.
    if (d.blockType == BlockType::POOL) {
        const Fields pool = top.Object("pool");
        d.hasPool = true;
        d.poolFrom = pool.Float("from");
        d.poolLength = PositiveFloat(pool, "length", 600.f);
        d.poolWidth = PositiveFloat(pool, "width", 160.f);
        d.poolDepth = PositiveFloat(pool, "depth", 18.f);
        d.splashZ = pool.Float("splashZ");
    }

    // Where the parts lie first: the rules of the ride below compare positions.
    if (const auto problem = BlockGeometryProblem(d)) top.Fail(problem->field, problem->reason);
    // The field named in the error is picked from the wording: a reason that contains "path" in
    // lower case goes to path, any other to triggers. Rewording the messages of
    // SpecialBlockProblem can therefore change the field shown.
    if (const std::string problem = SpecialBlockProblem(d); !problem.empty())
        top.Fail(problem.find("path") != std::string::npos ? "path" : "triggers", problem);
    if (d.hasPool) {
        if (!d.isAnimatedBlock)
            top.Fail("isAnimatedBlock", "the pool is a long block: the jump into it is played");
        // A jump at z 100 with the entering volume at z 120 passes; a jump at 120 fails, as equal
        // positions count as too late.
        const BlockTriggerDescription* jump = d.Trigger(BlockTrigger::JUMP);
        if (!jump) top.Fail("triggers", "the pool has no \"JumpTrigger\"");
        // Nothing is dispatched once the pool is entered, so the jump must come first.
        if (jump->at.z >= d.Trigger(BlockTrigger::ENTERING)->at.z)
            top.Fail("triggers",
                     "the pool's \"JumpTrigger\" must come before its \"EnteringTrigger\"");
    }
    return d;
}

BlockDesignFolder ReadBlockDesignFolder(const std::string& contentDir) {
    BlockDesignFolder out;
    const std::string folder =
        engine::paths::JoinPath(contentDir, std::string(kBlockDesignsFolder));

    // Every *.json of the folder is meant as a design, whatever it is: a folder or a broken link
    // named like one is reported, not passed over.
    std::vector<std::string> names;
    std::error_code ec;
    // Passing ec keeps a missing folder from throwing here: the iterator then equals the end, the
    // loop body never runs and ec is tested after it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    if (ec) throw ContentError(Shown("") + ": the folder is missing or unreadable");
    // Directory order is unspecified. Sorting fixes the order of files and problems, and decides
    // which of two files with the same design counts as the first.
    std::sort(names.begin(), names.end());

    // Each BlockName has exactly one design: the file each came from, by name.
    std::array<std::string, kBlockNameCount> designedIn;
    std::set<std::string> unreadable;
    for (const std::string& name : names) {
        const std::string path = engine::paths::JoinPath(folder, name);
        // The entry is added before reading, so a broken file stays in the list with its design
        // empty. The reference holds only until the next emplace_back.
        BlockDesignFile& file = out.files.emplace_back();
        file.shown = Shown(name);
        nlohmann::json root;
        try {
            root = LoadJsonFile(path);
            file.design = ReadBlockDesign(root, file.shown);
        } catch (const ContentError& e) {
            std::string message = e.what();
            // LoadJsonFile is given the full path, ReadBlockDesign the short one. A message that
            // starts with the full path gets the short form instead, so both kinds of line begin
            // alike, as in "blocks/jump.json".
            if (message.rfind(path, 0) == 0) message = file.shown + message.substr(path.size());
            out.problems.push_back(std::move(message));
            unreadable.insert(name);
            continue;
        }
        // The first file keeps the slot, so with three files for one design the lines for the
        // second and the third both name the first.
        std::string& first = designedIn[static_cast<size_t>(file.design->name)];
        if (!first.empty())
            out.problems.push_back(fmt::format("{}: field name: {} is designed twice (also in {})",
                                               file.shown, EnumName(file.design->name), first));
        else
            first = file.shown;
    }
    for (int i = 0; i < kBlockNameCount; ++i) {
        const auto name = static_cast<BlockName>(i);
        // A design whose own file could not be read has its line already.
        if (!designedIn[static_cast<size_t>(i)].empty() || unreadable.count(DesignFileName(name)))
            continue;
        // Reached when no file gave this design and its expected file did not fail. A broken file
        // under another name does not count, so the design is then listed as missing as well.
        out.problems.push_back(Shown(DesignFileName(name)) + ": file is missing (no design for " +
                               std::string(EnumName(name)) + ")");
    }
    return out;
}

SpawnerContent LoadSpawnerContent(const std::string& contentDir,
                                  const std::vector<std::set<BlockType>>& kindsByLevel) {
    SpawnerContent out;
    BlockDesignFolder folder = ReadBlockDesignFolder(contentDir);
    // Only the first line is thrown. Past this point each file has a design and each name has
    // exactly one, which makes the dereference and the indexing below valid and leaves no slot at
    // its default.
    if (!folder.problems.empty()) throw ContentError(folder.problems.front());
    for (BlockDesignFile& file : folder.files)
        out.designs[static_cast<size_t>(file.design->name)] = std::move(*file.design);

    const std::string levelsShown(kSpawnerLevelsFileName);
    const std::string levelsPath = engine::paths::JoinPath(contentDir, levelsShown);
    nlohmann::json root;
    try {
        root = LoadJsonFile(levelsPath);
    } catch (const ContentError& e) {
        std::string message = e.what();
        if (message.rfind(levelsPath, 0) == 0)
            message = levelsShown + message.substr(levelsPath.size());
        throw ContentError(message);
    }
    const Fields top(root, levelsShown);
    const Fields list = top.Array("levelDatas");
    // Equal sizes are required because kindsByLevel is indexed with this list's own i further
    // down.
    if (list.Size() != kindsByLevel.size())
        top.Fail("levelDatas",
                 fmt::format("has {} levels; the game has {}", list.Size(), kindsByLevel.size()));
    for (size_t i = 0; i < list.Size(); ++i) {
        const Fields level = list.At(i);
        const Fields names = level.Array("blockNames");
        std::vector<BlockName> designs;
        std::set<BlockType> kinds;
        for (size_t k = 0; k < names.Size(); ++k) {
            const auto& node = names.Node()[k];
            const auto parsed =
                node.is_string() ? ParseBlockName(node.get<std::string>()) : std::nullopt;
            if (!parsed)
                names.At(k).FailHere(node.is_string()
                                         ? fmt::format("unknown block design '{}'",
                                                       engine::Excerpt(node.get<std::string>()))
                                         : std::string("expected a block design name"));
            designs.push_back(*parsed);
            // Looks the kind up in designs, which is why they are stored before the levels are
            // read.
            kinds.insert(out.designs[static_cast<size_t>(*parsed)].blockType);
        }
        // Only missing kinds are faults. If the plan places NORMAL and POOL and the names yield
        // NORMAL and LOOP_SINGLE, POOL fails while the extra LOOP_SINGLE is accepted.
        for (BlockType kind : kindsByLevel[i])
            if (!kinds.count(kind))
                level.Fail("blockNames",
                           fmt::format("has no design of kind {}, which level {}'s block plan "
                                       "places (in {}/{})",
                                       EnumName(kind), i, kLevelsFolder, kBlockLevelsFileName));
        out.levelBlockNames.push_back(std::move(designs));
    }
    out.loaded = true;
    return out;
}

}  // namespace content

bool LoadSpawnerContentForGame(const std::string& contentDir,
                               const std::vector<std::set<BlockType>>& kindsByLevel,
                               SpawnerContent& out) {
    try {
        // out is assigned only after the loader returns, so when it throws the caller's content
        // stays as it was.
        out = content::LoadSpawnerContent(contentDir, kindsByLevel);
    } catch (const content::ContentError& e) {
        engine::Log::Error(std::string("Error: ") + e.what());
        return false;
    }
    return true;
}
