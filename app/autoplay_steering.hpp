#pragma once
// Where the autoplay bot steers: a plan over the stretch of slide in front of the player. The
// stretch is cut into short steps forward and the sideways range into narrow columns; a
// column is barred where the player's pickup sphere would touch an obstacle (with a margin),
// earns where it would take a coin or a power-up, and from one step to the next the player can
// only shift as far sideways as a finger moves it while the slide goes by. The best path is
// found backwards from the far end, so a gap that needs an early swerve is taken in time.
//
// It knows only what a player sees: the item positions ahead, and the steering limits.

#include <span>
#include <vector>

struct SeenItem {
    enum class Kind { Coin, Obstacle, PowerUp };
    Kind kind = Kind::Coin;
    float x = 0;          // world x of the item's origin
    float ahead = 0;      // distance along the slide in front of the player (negative: passing)
    float halfWidth = 1;  // half of the item's extent across the slide
    float halfDepth = 1;  // half of its extent along the slide
};

struct SteeringSettings {
    float lateralLimit = 20;          // the player's x stays in [-limit, +limit]
    float pickupRadius = 2;           // the player's item sphere
    float obstacleMargin = 0.75f;     // kept clear beyond touching an obstacle
    float lookAhead = 120;            // how far down the slide the bot looks
    float lateralPerForward = 0.75f;  // sideways shift a finger gives per unit travelled
    float forwardStep = 3;            // planning step along the slide
    float columnWidth = 1;            // planning resolution across the slide
    // How far an item reaches from its origin, across and along the slide: the run's items are
    // spheres of radius 3.
    float itemHalfWidth = 3;
    float itemHalfDepth = 3;
};

class SteeringPlanner {
public:
    explicit SteeringPlanner(SteeringSettings settings = {});

    // Plans from the player's x over the items seen; no allocation after construction.
    void Plan(float playerX, std::span<const SeenItem> items);

    // The planned x once the player has gone `distance` further down the slide (clamped to the
    // plan's length).
    float XAt(float distance) const;
    // Where the plan stands when the player reaches the nearest item ahead (coin, obstacle or
    // power-up); the player's x when nothing lies ahead.
    float AimX() const { return aimX_; }
    // Whether the plan touches no obstacle.
    bool Clear() const { return clear_; }
    const SteeringSettings& settings() const { return settings_; }

private:
    float ColumnX(int column) const;
    int ColumnOf(float x) const;

    SteeringSettings settings_;
    int steps_ = 0;             // forward steps planned (positions 0 .. steps_)
    int columns_ = 0;           // columns across the slide
    int reach_ = 0;             // columns the player can shift per step
    std::vector<float> gain_;   // [step][column]: what passing there earns (or costs)
    std::vector<float> value_;  // [step][column]: best total from there to the end
    std::vector<int> path_;     // chosen column at each step
    float aimX_ = 0;
    bool clear_ = true;
};

// One plan, for tests and tools: the x the bot aims for at the nearest item ahead.
float ChooseTargetX(float playerX, std::span<const SeenItem> items,
                    const SteeringSettings& settings = {});

// Who is to blame for a hit, judged over the obstacles that lay on the slide before it (`ahead`
// measured from a point some way back, where the bot stood at `botX`): the level's when no finger
// starting anywhere across the slide could have kept clear of them, the bot's otherwise. For the
// designers' report; `settings.lookAhead` must cover the obstacles.
enum class HitBlame { LEVEL, BOT };
HitBlame JudgeHit(float botX, std::span<const SeenItem> obstacles,
                  const SteeringSettings& settings = {});
