#include "game/content/block_geometry_rules.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/number_text.hpp"
#include "game/level/item_grid.hpp"
#include "game/level/lateral_reach.hpp"
#include "game/spawning/block.hpp"

namespace content {

namespace {

// Props are drawn a few units tall; twenty times that already towers over a whole block.
constexpr float kMostPropScale = 20.f;
// The player meets items with a cast a couple of units round at its riding height, the height of
// the slide's start: a holder further above or below puts every item on it out of reach.
constexpr float kMostItemsHolderHeight = 2.f;
// A vertical loop's rider rides the block's length in at most a minute (the player would wait
// for ever to see the song go on) and in no less than a frame at 60 a second (it would skip the
// whole turn).
constexpr float kLongestRideSeconds = 60.f;
constexpr float kFramesPerSecond = 60.f;

constexpr const char* kAxes[3] = {"[0]", "[1]", "[2]"};

std::string Number(float v) {
    return engine::NumberText(v);
}

// Checks the design's parts in the order its file lays them out, keeping the first problem.
class Checker {
public:
    explicit Checker(const BlockDesignDescription& d) : d_(d), length_(d.length) {}

    std::optional<DesignFieldProblem> Run() {
        Slide();
        Decorations();
        Items();
        Triggers();
        Path();
        Rider();
        Gap();
        Pool();
        return problem_;
    }

private:
    void Fail(std::string field, std::string reason) {
        if (!problem_) problem_ = DesignFieldProblem{std::move(field), std::move(reason)};
    }

    // A measure of the block (a width, a depth) no larger than the block is long.
    void AtMostLength(const std::string& field, float v) {
        if (!(std::abs(v) <= length_))
            Fail(field, fmt::format("{} measures more than the block's length ({})", Number(v),
                                    Number(length_)));
    }

    void Between(const std::string& field, float v, float lo, float hi, std::string_view what) {
        if (!(v >= lo && v <= hi))
            Fail(field, fmt::format("{} lies outside {} ({} to {})", Number(v), what, Number(lo),
                                    Number(hi)));
    }

    // Along the slide: on the block's own stretch.
    void Along(const std::string& field, float z) {
        Between(field, z, 0.f, length_, "the block's length");
    }

    // Every point of the block lies in its room (see the header).
    void InRoom(const std::string& field, const glm::vec3& p) {
        const std::string_view room = "the block's room";
        Between(field + kAxes[0], p.x, -length_, length_, room);
        Between(field + kAxes[1], p.y, -length_, length_, room);
        Along(field + kAxes[2], p.z);
    }

    void Slide() {
        AtMostLength("slide.width", d_.slideWidth);
        const float lanes = 2.f * Block::LaneX(kSectionLanes - 1);
        if (!(d_.slideWidth >= lanes))
            Fail("slide.width", fmt::format("{} is narrower than the five item lanes ({})",
                                            Number(d_.slideWidth), Number(lanes)));
        AtMostLength("slide.depth", d_.slideDepth);
        AtMostLength("slide.length", d_.slideLength);
        AtMostLength("slide.drop", d_.slideDrop);
        AtMostLength("water.width", d_.waterWidth);
    }

    void Decorations() {
        for (size_t i = 0; i < d_.decorations.size(); ++i) {
            const BlockDecorationDescription& row = d_.decorations[i];
            const std::string at = fmt::format("decorations[{}].", i);
            Along(at + "from", row.from);
            Between(at + "every", row.every, 0.f, length_, "the block's length");
            const float last = row.from + row.every * static_cast<float>(row.count - 1);
            if (!(last <= length_))
                Fail(at + "every",
                     fmt::format("puts its last prop at {}, past the block's end ({})",
                                 Number(last), Number(length_)));
            AtMostLength(at + "distance", row.distance);
            if (!(row.scale <= kMostPropScale))
                Fail(at + "scale",
                     fmt::format("{} is more than {}", Number(row.scale), Number(kMostPropScale)));
        }
    }

    // The holder's item lanes lie on the slide and within the player's steering, at the height
    // it rides.
    void Items() {
        const glm::vec3& at = d_.itemsAt;
        const float reach = std::min(d_.slideWidth * 0.5f, kDefaultLateralDisplacement);
        const float outerLane = Block::LaneX(kSectionLanes - 1);
        Between(std::string("items.at") + kAxes[0], at.x, outerLane - reach, reach - outerLane,
                "where every item lane lies on the slide within the player's steering");
        Between(std::string("items.at") + kAxes[1], at.y, -kMostItemsHolderHeight,
                kMostItemsHolderHeight, "the player's reach");
        Along(std::string("items.at") + kAxes[2], at.z);
    }

    // A volume the rider cannot pass beside or over: across the whole slide and all the player
    // can steer, down to the height it rides at.
    void Triggers() {
        const float halfWidth = std::max(d_.slideWidth * 0.5f, kDefaultLateralDisplacement);
        for (size_t i = 0; i < d_.triggers.size(); ++i) {
            const BlockTriggerDescription& t = d_.triggers[i];
            const std::string field = fmt::format("triggers[{}].", i);
            InRoom(field + "at", t.at);
            const glm::vec3 room{2.f * length_, 2.f * length_, length_};
            for (int axis = 0; axis < 3; ++axis)
                if (!(t.size[axis] <= room[axis]))
                    Fail(field + "size" + kAxes[axis],
                         fmt::format("{} is larger than the block's room ({})",
                                     Number(t.size[axis]), Number(room[axis])));
            const glm::vec3 half = t.size * 0.5f;
            if (!(t.at.x - half.x <= -halfWidth && t.at.x + half.x >= halfWidth))
                Fail(field + "size[0]",
                     fmt::format("\"{}\" spans x {} to {}, not all the player rides across ({} "
                                 "to {}): it can pass beside it",
                                 EnumName(t.kind), Number(t.at.x - half.x), Number(t.at.x + half.x),
                                 Number(-halfWidth), Number(halfWidth)));
            if (!(t.at.y - half.y <= 0.f && t.at.y + half.y >= 0.f))
                Fail(field + "size[1]",
                     fmt::format("\"{}\" spans y {} to {}, clear of the height the player rides "
                                 "at (0)",
                                 EnumName(t.kind), Number(t.at.y - half.y),
                                 Number(t.at.y + half.y)));
        }
    }

    void Path() {
        for (size_t i = 0; i < d_.path.size(); ++i) InRoom(fmt::format("path[{}]", i), d_.path[i]);
    }

    // A rider that is missing altogether is the ride rules' to name.
    void Rider() {
        if (d_.blockType != BlockType::LOOP_VERTICAL || !(d_.riderSpeed > 0.f)) return;
        Between("riderSpeed", d_.riderSpeed, length_ / kLongestRideSeconds,
                length_ * kFramesPerSecond,
                "the speeds that ride the block's length in a minute to a frame");
    }

    void Gap() {
        const std::string_view slide = "the slide";
        Between("gap.from", d_.gapFrom, 0.f, d_.slideLength, slide);
        Between("gap.to", d_.gapTo, 0.f, d_.slideLength, slide);
        AtMostLength("gap.rampHeight", d_.rampHeight);
    }

    void Pool() {
        if (!d_.hasPool) return;
        Along("pool.from", d_.poolFrom);
        Between("pool.length", d_.poolLength, 0.f, length_ - d_.poolFrom,
                "what the block holds after the pool's start");
        AtMostLength("pool.width", d_.poolWidth);
        AtMostLength("pool.depth", d_.poolDepth);
        Between("pool.splashZ", d_.splashZ, d_.poolFrom, d_.poolFrom + d_.poolLength, "the pool");
    }

    const BlockDesignDescription& d_;
    const float length_;
    std::optional<DesignFieldProblem> problem_;
};

}  // namespace

std::optional<DesignFieldProblem> BlockGeometryProblem(const BlockDesignDescription& d) {
    return Checker(d).Run();
}

}  // namespace content
