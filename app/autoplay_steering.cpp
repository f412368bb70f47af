#include "app/autoplay_steering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What a column earns or costs as the player passes through it. A touched obstacle outweighs any
// number of coins, so a path touches one only when every path does; then the fewest.
constexpr float kObstacleCost = -1000.f;
// Passing close to an obstacle (within this band beyond the margin) is legal but leaves little
// room for error: worth it for a coin, not for nothing.
constexpr float kNearMissCost = -0.3f;
constexpr float kNearMissBand = 1.5f;
constexpr float kCoinValue = 1.f;
constexpr float kPowerUpValue = 3.f;
// Per column shifted: with nothing to gain the finger stays still.
constexpr float kMoveCost = 0.004f;
// Nearer coins are worth a little more, so a sure coin now beats an equal one later.
constexpr float kFarDiscount = 0.3f;

}  // namespace

SteeringPlanner::SteeringPlanner(SteeringSettings settings) : settings_(settings) {
    steps_ = std::max(1, static_cast<int>(std::ceil(settings_.lookAhead / settings_.forwardStep)));
    columns_ =
        static_cast<int>(std::lround(2 * settings_.lateralLimit / settings_.columnWidth)) + 1;
    reach_ = std::max(1, static_cast<int>(settings_.lateralPerForward * settings_.forwardStep /
                                          settings_.columnWidth));
    const size_t cells = static_cast<size_t>(steps_ + 1) * static_cast<size_t>(columns_);
    gain_.assign(cells, 0.f);
    value_.assign(cells, 0.f);
    path_.assign(static_cast<size_t>(steps_ + 1), 0);
}

float SteeringPlanner::ColumnX(int column) const {
    return -settings_.lateralLimit + static_cast<float>(column) * settings_.columnWidth;
}

int SteeringPlanner::ColumnOf(float x) const {
    int c = static_cast<int>(std::lround((x + settings_.lateralLimit) / settings_.columnWidth));
    return std::clamp(c, 0, columns_ - 1);
}

void SteeringPlanner::Plan(float playerX, std::span<const SeenItem> items) {
    std::fill(gain_.begin(), gain_.end(), 0.f);
    const float step = settings_.forwardStep;
    auto mark = [&](float aheadFrom, float aheadTo, float xFrom, float xTo, auto&& apply) {
        const int s0 = std::max(0, static_cast<int>(std::ceil(aheadFrom / step)));
        const int s1 = std::min(steps_, static_cast<int>(std::floor(aheadTo / step)));
        const int c0 = std::max(0, static_cast<int>(std::ceil((xFrom + settings_.lateralLimit) /
                                                              settings_.columnWidth)));
        const int c1 = std::min(
            columns_ - 1,
            static_cast<int>(std::floor((xTo + settings_.lateralLimit) / settings_.columnWidth)));
        for (int s = s0; s <= s1; ++s)
            for (int c = c0; c <= c1; ++c)
                apply(gain_[static_cast<size_t>(s * columns_ + c)], ColumnX(c));
    };

    float nearest = std::numeric_limits<float>::max();
    for (const SeenItem& item : items) {
        if (item.ahead > settings_.lookAhead) continue;
        const float touch = settings_.pickupRadius + item.halfWidth;
        // The player's sphere is cast one unit forward each frame, so it reaches a little ahead.
        const float depth = settings_.pickupRadius + item.halfDepth + 1.f;
        if (item.ahead + depth < 0) continue;
        if (item.ahead > 0) nearest = std::min(nearest, item.ahead);
        if (item.kind == SeenItem::Kind::Obstacle) {
            // Half a step more along the slide: between two planned steps the path is a straight
            // line, and it must not cut the corner of an obstacle there.
            const float along = depth + 0.5f * step;
            const float barred = touch + settings_.obstacleMargin;
            const float close = barred + kNearMissBand;
            mark(item.ahead - along, item.ahead + along, item.x - close, item.x + close,
                 [](float& g, float) { g += kNearMissCost; });
            mark(item.ahead - along, item.ahead + along, item.x - barred, item.x + barred,
                 [](float& g, float) { g = std::min(g, 0.f) + kObstacleCost; });
        } else {
            // Counted on one step only, so a coin is worth the same however long it is in reach;
            // a unit inside the touch distance: an item's sphere stands on the slide, so across
            // the slide the player reaches a little less far than the two radii.
            const float value =
                (item.kind == SeenItem::Kind::Coin ? kCoinValue : kPowerUpValue) *
                (1.f - kFarDiscount * std::max(0.f, item.ahead) / settings_.lookAhead);
            const float reach = touch - 1.f;
            // On the step nearest to it, never the one the player is on now.
            const float at =
                step * static_cast<float>(std::max(1L, std::lround(item.ahead / step)));
            // Worth most through its middle: a finger heads for the coin, not for its rim.
            const float coinX = item.x;
            mark(at, at, item.x - reach, item.x + reach, [value, coinX, reach](float& g, float x) {
                if (g > kObstacleCost * 0.5f)
                    g += value * (1.f - 0.5f * std::abs(x - coinX) / reach);
            });
        }
    }

    // Backwards: the best that can still be had from each cell.
    const auto at = [this](int s, int c) { return static_cast<size_t>(s * columns_ + c); };
    std::copy_n(&gain_[at(steps_, 0)], columns_, &value_[at(steps_, 0)]);
    for (int s = steps_ - 1; s >= 0; --s) {
        const float* next = &value_[at(s + 1, 0)];
        const float* gain = &gain_[at(s, 0)];
        float* value = &value_[at(s, 0)];
        for (int c = 0; c < columns_; ++c) {
            float best = next[c];
            for (int d = 1; d <= reach_; ++d) {
                const float cost = kMoveCost * static_cast<float>(d);
                if (c - d >= 0) best = std::max(best, next[c - d] - cost);
                if (c + d < columns_) best = std::max(best, next[c + d] - cost);
            }
            value[c] = gain[c] + best;
        }
    }

    // Forwards from where the player is: at each step the best next column, the nearest on ties.
    path_[0] = ColumnOf(playerX);
    clear_ = gain_[at(0, path_[0])] > kObstacleCost * 0.5f;
    for (int s = 1; s <= steps_; ++s) {
        const int from = path_[static_cast<size_t>(s - 1)];
        int bestColumn = from;
        float best = value_[at(s, from)];
        for (int d = 1; d <= reach_; ++d) {
            for (int n : {from - d, from + d}) {
                if (n < 0 || n >= columns_) continue;
                const float v = value_[at(s, n)] - kMoveCost * static_cast<float>(d);
                if (v > best + 1e-6f) {
                    best = v;
                    bestColumn = n;
                }
            }
        }
        path_[static_cast<size_t>(s)] = bestColumn;
        if (gain_[at(s, bestColumn)] <= kObstacleCost * 0.5f) clear_ = false;
    }
    aimX_ = nearest == std::numeric_limits<float>::max() ? playerX : XAt(nearest);
}

float SteeringPlanner::XAt(float distance) const {
    const float f = std::clamp(distance / settings_.forwardStep, 0.f, static_cast<float>(steps_));
    const int s = static_cast<int>(f);
    if (s >= steps_) return ColumnX(path_[static_cast<size_t>(steps_)]);
    const float t = f - static_cast<float>(s);
    return ColumnX(path_[static_cast<size_t>(s)]) * (1 - t) +
           ColumnX(path_[static_cast<size_t>(s + 1)]) * t;
}

float ChooseTargetX(float playerX, std::span<const SeenItem> items,
                    const SteeringSettings& settings) {
    SteeringPlanner planner(settings);
    planner.Plan(playerX, items);
    return planner.AimX();
}

HitBlame JudgeHit(float botX, std::span<const SeenItem> obstacles,
                  const SteeringSettings& settings) {
    SteeringPlanner planner(settings);
    planner.Plan(botX, obstacles);
    if (planner.Clear()) return HitBlame::BOT;
    // From where the bot stood there was no way; from elsewhere there may have been, and then it
    // was the bot that came the wrong way.
    for (float x = -settings.lateralLimit; x <= settings.lateralLimit; x += settings.columnWidth) {
        planner.Plan(x, obstacles);
        if (planner.Clear()) return HitBlame::BOT;
    }
    return HitBlame::LEVEL;
}
