/*
 * Builds the template objects that the spawner's pools copy: one for coins, one for obstacles, one
 * for power-ups and one block for each design in the content. InstallSpawning is the way in; it
 * hangs the templates under a switched-off object and fills the manager's lists. For a block,
 * SlidePieces first turns the design into centre lines, and the slide and its water are then built
 * from those same pieces. Slide, water and item meshes go through a shared cache keyed by text,
 * while a block's rails, props and pool walls are merged into one vertex-coloured mesh.
 */
#include "game/world/spawn_templates.hpp"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/content/block_rides.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/level/run_geometry.hpp"
#include "game/player/line_follower.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/items_keeper.hpp"
#include "game/spawning/pool_splash.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/art/art.hpp"
#include "game/world/leaping_fish.hpp"

namespace world {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshPtr;
namespace meshes = engine::meshes;

// Slide meshes are split this often along their length so the world bend curves them.
constexpr float kSegmentLength = 12.5f;
// The water runs in the channel a little below the rims.
constexpr float kWaterY = -5.5f;
// Item colliders: a cast of the player's radius (2) touches an item whose centre lies within
// 2 + this sideways, so a player on a lane never touches the next lane (6 away).
constexpr float kItemColliderRadius = run_geometry::kItemRadius;
// Fixed colours for the parts a design has no say in: the palm's trunk, the poles and pillar
// heads, and the pool's walls. The rest of a prop takes the design's own colour.
constexpr Color kTrunk{0.55f, 0.40f, 0.30f, 1.f};
constexpr Color kPole{0.92f, 0.92f, 0.95f, 1.f};
constexpr Color kTiles{0.88f, 0.97f, 0.98f, 1.f};

// Shared between all templates: a design's look is built once and every copy draws it.
std::map<std::string, MeshPtr>& MeshCache() {
    // Made on first use and kept until the program ends, so a cached mesh stays alive even when no
    // renderer holds it.
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// Runs `make` on a miss and otherwise hands back the stored mesh without looking at `make`. The
// key must therefore carry everything the mesh depends on: two different shapes under one key
// would both draw as whichever was asked for first. The result is shared, so changing it changes
// it for all who draw it.
template <class Make>
MeshPtr Cached(const std::string& key, Make make) {
    auto& cache = MeshCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshPtr mesh = make();
    cache.emplace(key, mesh);
    return mesh;
}

engine::MaterialPtr PropsMaterial() {
    // One white lit material for every block's props: their colours ride in the vertices, so
    // a block's whole dressing is one draw.
    static engine::MaterialPtr material = [] {
        auto m = std::make_shared<engine::Material>("lit", "block_props");
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

// Adds `part` to `into`, placed by `at` and painted in one colour. The part is copied first
// because it is const here and its colours are overwritten.
void AppendColored(engine::Mesh& into, const engine::Mesh& part, const glm::mat4& at,
                   const Color& color) {
    engine::Mesh copy = part;
    // Has to come before the loop, which repaints the colour entries that exist and adds none.
    copy.Complete();
    for (glm::vec4& c : copy.colors) c = color.ToVec4();
    into.Append(copy, at, false);
}

// Builds move * turn y * turn x * turn z * scale, so a vertex is scaled first, then turned about
// z, x and y, and moved last. Scale therefore works along the part's own axes: {1, 0.4, 1}
// flattens a sphere before any turn is applied.
glm::mat4 At(glm::vec3 p, glm::vec3 scale = glm::vec3(1.f), glm::vec3 eulerDegrees = {}) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), p);
    if (eulerDegrees.y != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.y), {0, 1, 0});
    if (eulerDegrees.x != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.x), {1, 0, 0});
    if (eulerDegrees.z != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.z), {0, 0, 1});
    return glm::scale(m, scale);
}

// One prop standing at `base` (its foot), `side` -1 on the left and +1 on the right.
void AppendProp(engine::Mesh& into, const BlockDecorationDescription& d, glm::vec3 base,
                float side) {
    // Sizes and offsets are both multiplied by the scale so the parts of a prop stay joined. A
    // shape name that matches no branch adds nothing.
    const float s = d.scale;
    const Color c = d.color;
    if (d.shape == "palm") {
        // The trunk is lifted by half its height so that it starts at the foot: at scale 1 it is
        // 22 tall and centred at 11. The crown sits at 23, just over its top.
        AppendColored(into, *meshes::Cylinder(1.2f * s, 22.f * s, 8),
                      At(base + glm::vec3(0, 11 * s, 0)), kTrunk);
        AppendColored(into, *meshes::Sphere(7.f * s, 10, 6),
                      At(base + glm::vec3(0, 23 * s, 0), {1, 0.4f, 1}), c);
    } else if (d.shape == "pillar") {
        // Centred half its length below y 8, so the top stays 8 above the base at any scale and a
        // bigger pillar only reaches further down. The ball's fixed height of 8 relies on this.
        AppendColored(into, *meshes::Cylinder(2.5f * s, 60.f * s, 10),
                      At(base + glm::vec3(0, -30 * s + 8, 0)), c);
        AppendColored(into, *meshes::Sphere(3.2f * s, 10, 6), At(base + glm::vec3(0, 8, 0)), kPole);
    } else if (d.shape == "umbrella") {
        AppendColored(into, *meshes::Cylinder(0.6f * s, 18.f * s, 6),
                      At(base + glm::vec3(0, 9 * s, 0)), kPole);
        AppendColored(into, *meshes::Sphere(8.f * s, 12, 6),
                      At(base + glm::vec3(0, 18 * s, 0), {1, 0.3f, 1}), c);
    } else if (d.shape == "buoy") {
        AppendColored(into, *meshes::Torus(4.f * s, 1.5f * s, 14, 8),
                      At(base + glm::vec3(0, 4 * s, 0), glm::vec3(1.f), {0, 0, 90}), c);
    } else if (d.shape == "flag") {
        AppendColored(into, *meshes::Cylinder(0.4f * s, 20.f * s, 6),
                      At(base + glm::vec3(0, 10 * s, 0)), kPole);
        // The cloth is moved half its width towards the slide: on the left `side` is -1, which
        // gives +3.5 at scale 1, and on the right -3.5. Its 4.5 height around 17.5 ends at 19.75,
        // just under the pole's top at 20.
        AppendColored(into, *meshes::Box({7.f * s, 4.5f * s, 0.4f * s}),
                      At(base + glm::vec3(-side * 3.5f * s, 17.5f * s, 0)), c);
    } else if (d.shape == "rock") {
        AppendColored(into, *meshes::Sphere(5.f * s, 10, 6),
                      At(base + glm::vec3(0, 1 * s, 0), {1.3f, 0.7f, 1.f}), c);
    } else if (d.shape == "lamp") {
        AppendColored(into, *meshes::Cylinder(0.5f * s, 16.f * s, 6),
                      At(base + glm::vec3(0, 8 * s, 0)), kPole);
        AppendColored(into, *meshes::Sphere(2.f * s, 8, 6), At(base + glm::vec3(0, 17 * s, 0)), c);
    } else if (d.shape == "arch") {
        // A gate over the slide, standing across it.
        AppendColored(into, *meshes::Torus(28.f * s, 2.f * s, 32, 8),
                      At(base, glm::vec3(1.f), {90, 0, 0}), c);
    } else if (d.shape == "ramp") {
        // The lip the character jumps from.
        AppendColored(into, *meshes::Box({36.f, 4.f, 24.f}),
                      At(base + glm::vec3(0, -3, 0), glm::vec3(1.f), {-10, 0, 0}), c);
    }
}

// Places `count` steps along z, the first at `from` itself: from 10, every 50 and count 3 give 10,
// 60 and 110. A count of zero adds nothing.
void AppendDecorations(engine::Mesh& into, const BlockDecorationDescription& d) {
    for (int i = 0; i < d.count; ++i) {
        const float z = d.from + d.every * static_cast<float>(i);
        // One prop per step on the centre line; `distance` plays no part, and side 0 favours
        // neither edge.
        if (d.side == "over") {
            AppendProp(into, d, {0.f, 0.f, z}, 0.f);
            continue;
        }
        // The tests are negative, so "left" and "right" each switch off the opposite side, and any
        // other value except "over" gives a pair, one on each side.
        if (d.side != "right") AppendProp(into, d, {-d.distance, 0.f, z}, -1.f);
        if (d.side != "left") AppendProp(into, d, {d.distance, 0.f, z}, 1.f);
    }
}

// Any value but "none" gives the low tube along both rims; "double" adds a second one above it and
// "fence" adds posts, so an unknown value looks like a single rail.
void AppendRails(engine::Mesh& into, const BlockDesignDescription& d) {
    if (d.rails == "none") return;
    const float half = d.slideWidth * 0.5f;
    const float len = d.slideLength;
    // The cylinder is built upright, so a quarter turn about x lays it down, and its centre goes
    // to half the length to make it start at z 0.
    auto tube = [&](float x, float y) {
        // Lying along z, from the block's start to the slide's end.
        AppendColored(into, *meshes::Cylinder(0.9f, len, 8, false),
                      At({x, y, len * 0.5f}, glm::vec3(1.f), {90, 0, 0}), d.railColor);
    };
    for (float side : {-1.f, 1.f}) {
        tube(side * half, 2.f);
        if (d.rails == "double") tube(side * half, 5.5f);
        // Posts stand at 10, 35, 60 and so on while below the slide's length: a slide of 100 gets
        // four a side, the last at 85.
        if (d.rails == "fence")
            for (float z = 10.f; z < len; z += 25.f)
                AppendColored(into, *meshes::Cylinder(0.5f, 5.f, 6), At({side * half, 0.f, z}),
                              d.railColor);
    }
}

// Lays four walls around the pool's rectangle, with their inner faces on its edges: each is 6
// thick and its centre stands 3 outside.
void AppendPoolBasin(engine::Mesh& into, const BlockDesignDescription& d) {
    const float half = d.poolWidth * 0.5f;
    const float mid = d.poolFrom + d.poolLength * 0.5f;
    const float wallH = d.poolDepth + 6.f;
    // The walls run from 3 below the pool's water level to 3 above y 0. With a depth of 20 the
    // height is 26 and the centre is at -20 + 13 - 3 = -10, so they span -23 to 3.
    const float wallY = -d.poolDepth + wallH * 0.5f - 3.f;
    // The extra 12 of length carries the side walls 6 past either end, the thickness of the end
    // walls, which closes the corners.
    for (float side : {-1.f, 1.f})
        AppendColored(into, *meshes::Box({6.f, wallH, d.poolLength + 12.f}),
                      At({side * (half + 3.f), wallY, mid}), kTiles);
    AppendColored(into, *meshes::Box({d.poolWidth, wallH, 6.f}),
                  At({0.f, wallY, d.poolFrom + d.poolLength + 3.f}), kTiles);
    // The near wall stays under the run-in's lip, out of the character's way.
    AppendColored(into, *meshes::Box({d.poolWidth, d.poolDepth, 6.f}),
                  At({0.f, -d.poolDepth * 0.5f - 6.f, d.poolFrom - 3.f}), kTiles);
}

// The material is set as a shared one, so renderers given the same material go on using a single
// object instead of one each.
engine::MeshRenderer* AddRenderer(GameObject* o, MeshPtr mesh, engine::MaterialPtr material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Makes a particle system that throws all `count` particles at time 0 and does not loop. It sits
// on a child object of its own, so the caller can move it, and the caller may override these
// settings afterwards, as the pool's splash does.
engine::ParticleSystem* AddBurst(GameObject* parent, const char* name, Color color, int count,
                                 float speed, float size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->main.startColor = color;
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.gravity = 30.f;
    ps->bursts = {{0.f, count}};
    return ps;
}

// Joins a name and its measurements into a cache key: "pool" with 40.5 and 120.5 becomes
// "pool:40.5:120.5". The order of the values matters, so callers sharing a mesh must list them
// alike.
std::string Key(const char* what, std::initializer_list<float> values) {
    std::string key(what);
    for (float v : values) key += fmt::format(":{}", v);
    return key;
}

// One stretch of slide: its centre line and, where it turns over, the channel's up per point.
struct SlidePiece {
    std::vector<glm::vec3> path;
    // Either one entry for each point of `path` or empty. The ramp, the landing and the straight
    // slide leave it empty, and their water then counts as facing straight up.
    std::vector<glm::vec3> ups;
    // Set where the four slide measurements do not describe the shape. The mesh is then cached
    // under the design's name, and the water follows `path` instead of being a flat plane.
    bool swept = false;
};

// The channel's up at each rider point: the roll of the corkscrew or the pitch of the vertical
// loop that the riders give the player there, so the rider always sits in the channel.
std::vector<glm::vec3> RiderUps(const BlockDesignDescription& d) {
    // The result has one up for each point of `d.path`, in the same order, and SlidePieces appends
    // the two side by side. The path must not be empty, which SlidePieces checks before it calls.
    std::vector<glm::vec3> ups;
    ups.reserve(d.path.size());
    if (d.blockType == BlockType::LOOP_SINGLE) {
        // Lowest in x, not in height: this ends as the point furthest towards negative x, the
        // first one where several tie.
        glm::vec3 lowest = d.path.front();
        float largestX = lowest.x;
        for (const glm::vec3& p : d.path) {
            if (p.x < lowest.x) lowest = p;
            largestX = std::max(largestX, p.x);
        }
        // The middle of the corkscrew seen from the front: halfway between the smallest and
        // largest x, at the height of the smallest-x point. With x from -20 to 20 and that point
        // at y 20, the centre is (0, 20).
        const glm::vec2 centre{lowest.x + std::abs(lowest.x - largestX) / 2.f, lowest.y};
        for (const glm::vec3& p : d.path) {
            const float roll =
                glm::radians(LoopSkywalker::RollTowards({centre.x - p.x, centre.y - p.y}));
            // The up vector turned by the roll about z: 0 degrees gives (0, 1, 0) and 180 degrees
            // gives (0, -1, 0), the channel upside down.
            ups.push_back({-std::sin(roll), std::cos(roll), 0.f});
        }
    } else {
        for (size_t i = 0; i < d.path.size(); ++i) {
            // The pitch is looked up by the point's index alone, not its position, so adding,
            // removing or reordering path points changes the tilt of the channel there. A pitch of
            // 90 degrees gives the up (0, 0, 1).
            const float pitch = glm::radians(VerticalLoopSkywalker::PitchAt(static_cast<int>(i)));
            ups.push_back({0.f, std::cos(pitch), std::sin(pitch)});
        }
    }
    return ups;
}

// Picks one of three forms, the first that fits: a loop along the rider's points, a ramp and
// landing around a gap, or one straight slide. `segments` is used by the straight form alone; the
// others work out their own counts from their lengths.
std::vector<SlidePiece> SlidePieces(const BlockDesignDescription& d, int segments) {
    std::vector<SlidePiece> pieces;
    // The loop form needs an animated block, a loop type and at least two points; a loop design
    // lacking any of these falls through to the forms below.
    const bool loop =
        d.isAnimatedBlock && d.path.size() >= 2 &&
        (d.blockType == BlockType::LOOP_SINGLE || d.blockType == BlockType::LOOP_VERTICAL);
    if (loop) {
        // Straight onto the first rider point, along every point, then straight to the end.
        SlidePiece piece;
        piece.swept = true;
        const std::vector<glm::vec3> ups = RiderUps(d);
        const glm::vec3 first = d.path.front();
        // Whole segments that fit before the first point, at least one: a first point at z 30
        // gives 30 / 12.5 = 2.4, so 2.
        const int runIn = std::max(1, static_cast<int>(first.z / kSegmentLength));
        for (const glm::vec3& p : meshes::StraightPath({first.x, first.y, 0.f}, first, runIn)) {
            piece.path.push_back(p);
            piece.ups.push_back(ups.front());
        }
        // The run-in ends on the first rider point, which the path brings again, so its last point
        // goes to avoid a doubled one. The up goes with it to keep the two lists in step.
        piece.path.pop_back();
        piece.ups.pop_back();
        piece.path.insert(piece.path.end(), d.path.begin(), d.path.end());
        piece.ups.insert(piece.ups.end(), ups.begin(), ups.end());
        const glm::vec3 last = d.path.back();
        const int runOut = std::max(1, static_cast<int>((d.slideLength - last.z) / kSegmentLength));
        // A path that already reaches the slide's end gets no run-out; otherwise the piece would
        // turn back on itself.
        if (last.z < d.slideLength) {
            const auto out = meshes::StraightPath(last, {last.x, last.y, d.slideLength}, runOut);
            // Starts at 1 because out[0] is the last rider point, already in the piece. The last
            // up is held to the end so the channel does not twist on the way out.
            for (size_t i = 1; i < out.size(); ++i) {
                piece.path.push_back(out[i]);
                piece.ups.push_back(ups.back());
            }
        }
        pieces.push_back(std::move(piece));
        return pieces;
    }
    if (d.gapFrom > 0.f && d.gapTo > d.gapFrom) {
        // A ramp curving up to the lip of the gap, and the landing beyond it.
        SlidePiece ramp;
        const int rampSegments = std::max(2, static_cast<int>(d.gapFrom / kSegmentLength));
        for (int i = 0; i <= rampSegments; ++i) {
            // Squaring the fraction makes the ramp start level and be steepest at the lip: with a
            // rampHeight of 12 it is 3 high halfway along and 12 at the gap.
            const float s = static_cast<float>(i) / rampSegments;
            ramp.path.push_back({0.f, d.rampHeight * s * s, d.gapFrom * s});
        }
        pieces.push_back(std::move(ramp));
        SlidePiece landing;
        landing.path = meshes::StraightPath(
            {0.f, 0.f, d.gapTo}, {0.f, 0.f, d.slideLength},
            std::max(2, static_cast<int>((d.slideLength - d.gapTo) / kSegmentLength)));
        pieces.push_back(std::move(landing));
        // Both halves are marked swept although they carry no ups; the water builder fills in (0,
        // 1, 0) for them.
        for (SlidePiece& p : pieces) p.swept = true;
        return pieces;
    }
    SlidePiece straight;
    // Falls evenly by slideDrop over the whole length, so the far end lies at y -slideDrop.
    straight.path = meshes::StraightPath({0, 0, 0}, {0, -d.slideDrop, d.slideLength}, segments);
    pieces.push_back(std::move(straight));
    return pieces;
}

// A fish leaping across the jump's gap beside the slide, from one marker to the other.
void AddLeapingFish(GameObject* root, const BlockDesignDescription& d) {
    // Both markers stand 55 to the right of the centre line, 30 below y 0 and 40 inside the edges
    // of the gap: a gap from 100 to 300 puts them at z 140 and 260.
    constexpr float kSide = 55.f, kWaterLevel = -30.f, kArcDepth = 120.f;
    GameObject* from = GameObject::Create("FishSunrise", root);
    from->transform().SetLocalPosition({kSide, kWaterLevel, d.gapFrom + 40.f});
    GameObject* to = GameObject::Create("FishSunset", root);
    to->transform().SetLocalPosition({kSide, kWaterLevel, d.gapTo - 40.f});
    GameObject* fish = GameObject::Create("Fish", root);
    // Starts on the first marker, so the fish is already in place before the leap first moves it.
    fish->transform().SetLocalPosition(from->transform().localPosition());
    fish->transform().SetLocalScale({1.f, 1.f, 2.2f});
    AddRenderer(fish, Cached("fish", [] { return meshes::Sphere(4.f, 12, 8); }),
                art::GetMaterial("coin"));
    auto* leap = fish->AddComponent<JumpToObject>();
    leap->sunrise = &from->transform();
    leap->sunset = &to->transform();
    leap->journeyTime = 1.6f;
    leap->vertValue = kArcDepth;
    fish->AddComponent<LeapingFish>()->leap = leap;
}

}  // namespace

// Builds one item: a tagged root with the collider and item component, a "Visible" child holding
// the looks, and for coins and obstacles a burst. A type that is neither COLLECTABLE nor DAMAGING
// is treated as a power-up in the name, the tag and the switch alike, so a new type needs all
// three extended.
Unit* BuildItemTemplate(BlockItemType type, GameObject* parent) {
    const char* name = type == BlockItemType::COLLECTABLE ? kCoinPoolName
                       : type == BlockItemType::DAMAGING  ? kObstaclePoolName
                                                          : kPowerUpPoolName;
    const char* tag = type == BlockItemType::COLLECTABLE ? kCollectableTag
                      : type == BlockItemType::DAMAGING  ? kDamageTag
                                                         : kPowerUpTag;
    GameObject* root = GameObject::Create(name, parent);
    root->SetTag(tag);
    auto* collider = root->AddComponent<engine::SphereCollider>();
    collider->isTrigger = true;
    collider->SetRadius(kItemColliderRadius);
    collider->center = {0.f, 3.f, 0.f};

    // Child 0: what the reveal volume shows.
    GameObject* visible = GameObject::Create("Visible", root);
    GameObject* body = GameObject::Create("Globo", visible);
    switch (type) {
        case BlockItemType::COLLECTABLE: {
            body->transform().SetLocalPosition({0.f, 3.f, 0.f});
            // A quarter turn about x brings the cylinder's axis onto z, so the coin shows its
            // round face along the slide.
            body->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
            AddRenderer(body, Cached("coin", [] { return meshes::Cylinder(3.2f, 0.9f, 20); }),
                        art::GetMaterial("coin"));
            auto* coin = root->AddComponent<CollectableItem>();
            coin->visibleBody = body;
            // Hung on the root rather than the body, so it does not depend on the body being
            // shown, and made after "Visible", which has to stay child 0.
            coin->burstEffect = AddBurst(root, "Burst", {1.f, 0.85f, 0.3f, 1.f}, 18, 28.f, 1.6f);
            return coin;
        }
        case BlockItemType::DAMAGING: {
            body->transform().SetLocalPosition({0.f, 3.f, 0.f});
            AddRenderer(body, Cached("buoy", [] { return meshes::Sphere(4.f, 14, 10); }),
                        art::GetMaterial("obstacle"));
            // A child of the body, so the ring moves and is hidden together with the buoy.
            GameObject* stripe = GameObject::Create("Stripe", body);
            AddRenderer(stripe,
                        Cached("buoy_ring", [] { return meshes::Torus(4.2f, 1.1f, 18, 8); }),
                        art::GetMaterial("obstacle_stripe"));
            auto* obstacle = root->AddComponent<DamagingItem>();
            obstacle->visibleBody = body;
            obstacle->burstEffect =
                AddBurst(root, "Burst", {1.f, 0.4f, 0.35f, 1.f}, 24, 40.f, 2.2f);
            return obstacle;
        }
        default: {
            body->transform().SetLocalPosition({0.f, 4.f, 0.f});
            body->transform().SetLocalEulerAngles({45.f, 45.f, 0.f});
            AddRenderer(body,
                        Cached("power",
                               [] {
                                   return meshes::Box({5, 5, 5});
                               }),
                        art::GetMaterial("powerup"));
            auto* power = root->AddComponent<PowerUpItem>();
            power->powerUpType = Floatwell::Core::StatePowerUp::PowerUpType::DESTROY_OBJECTS;
            return power;
        }
    }
}

// Builds a whole block from its design: the slide and water pieces, the merged props, the pool and
// its splash, the items' anchor, the trigger volumes, the path points, and last the fish or the
// rider where the design calls for one.
Block* BuildBlockTemplate(const BlockDesignDescription& d, GameObject* parent) {
    GameObject* root = GameObject::Create(std::string(EnumName(d.name)), parent);
    auto* block = root->AddComponent<Block>();
    block->blockType = d.blockType;
    block->isAnimatedBlock = d.isAnimatedBlock;
    block->ride = RideOfDesign(d);

    // One segment for each 12.5 of length, at least 2: a slide of 200 gets 16.
    const int segments = std::max(2, static_cast<int>(d.slideLength / kSegmentLength));
    const std::vector<SlidePiece> pieces = SlidePieces(d, segments);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SlidePiece& piece = pieces[i];
        // A single piece keeps the plain names "Slide" and "Water"; the two halves of a gap become
        // "Slide_0" and "Slide_1", which also keeps their cache keys apart.
        const std::string suffix = pieces.size() > 1 ? fmt::format("_{}", i) : std::string();
        GameObject* slide = GameObject::Create("Slide" + suffix, root);
        // Straight slides are keyed by their measurements, so designs of the same size share a
        // mesh. Swept ones are keyed by design name, so those names must be unique among the
        // designs.
        const std::string key =
            piece.swept ? fmt::format("slide_{}{}", EnumName(d.name), suffix)
                        : Key("slide", {d.slideWidth, d.slideDepth, d.slideLength, d.slideDrop});
        engine::MeshRenderer* r = AddRenderer(slide,
                                              Cached(key,
                                                     [&] {
                                                         meshes::StripSpec spec;
                                                         spec.path = piece.path;
                                                         spec.ups = piece.ups;
                                                         spec.width = d.slideWidth;
                                                         spec.depth = d.slideDepth;
                                                         return meshes::CurvedStrip(spec);
                                                     }),
                                              art::GetMaterial("slide_sunny"));
        // The block keeps the first piece's slide renderer alone, while the water renderers of all
        // pieces are collected.
        if (i == 0) block->slideRenderer = r;

        GameObject* water = GameObject::Create("Water" + suffix, root);
        if (piece.swept) {
            block->waterRenderers.push_back(AddRenderer(
                water,
                Cached("water_" + key,
                       [&] {
                           meshes::StripSpec spec;
                           spec.path = piece.path;
                           spec.ups = piece.ups;
                           // Moves each water point along the channel's own up, so in a loop the
                           // water stays against the channel's floor side when it is upside down.
                           // With a slideDepth of 8 the shift is -5.5 + 4 = -1.5; where up is (0,
                           // -1, 0) that raises the point by 1.5.
                           for (size_t k = 0; k < spec.path.size(); ++k)
                               spec.path[k] +=
                                   (k < piece.ups.size() ? piece.ups[k] : glm::vec3(0, 1, 0)) *
                                   (kWaterY + d.slideDepth * 0.5f);
                           spec.width = d.waterWidth;
                           spec.depth = 0.5f;
                           spec.acrossSegments = 2;
                           return meshes::CurvedStrip(spec);
                       }),
                art::GetMaterial("water_lagoon")));
        } else {
            water->transform().SetLocalPosition({0.f, kWaterY, 0.f});
            block->waterRenderers.push_back(AddRenderer(
                water,
                Cached(Key("water", {d.waterWidth, d.slideLength}),
                       [&] { return meshes::Plane(d.waterWidth, d.slideLength, 1, segments); }),
                art::GetMaterial("water_lagoon")));
        }
    }

    // Rails, side props and the pool's walls: one mesh per design, one draw per block.
    auto props = std::make_shared<engine::Mesh>(fmt::format("props_{}", EnumName(d.name)));
    AppendRails(*props, d);
    for (const BlockDecorationDescription& decoration : d.decorations)
        AppendDecorations(*props, decoration);
    if (d.hasPool) AppendPoolBasin(*props, d);
    // A design with no rails, decorations or pool gets no "Props" object. The bounds are worked
    // out here, once, after the last part has been added.
    if (props->vertexCount() > 0) {
        props->RecalculateBounds();
        AddRenderer(GameObject::Create("Props", root), props, PropsMaterial());
    }

    if (d.hasPool) {
        GameObject* pool = GameObject::Create("PoolWater", root);
        pool->transform().SetLocalPosition({0.f, -d.poolDepth, d.poolFrom});
        AddRenderer(pool,
                    Cached(Key("pool", {d.poolWidth, d.poolLength}),
                           [&] {
                               return meshes::Plane(d.poolWidth, d.poolLength, 2,
                                                    static_cast<int>(d.poolLength / 25.f));
                           }),
                    art::GetMaterial("pool"));
        auto* splash = root->AddComponent<PoolSplash>();
        splash->splashZ = d.splashZ;
        // A tall white crown of water: drawn over the water rather than added to its light
        // blue, or it would barely show.
        splash->splash = AddBurst(root, "Splash", {0.95f, 0.99f, 1.f, 0.95f}, 160, 62.f, 5.f);
        // On the pool's water surface, at the z where the design wants the splash.
        splash->splash->transform().SetLocalPosition({0.f, -d.poolDepth, d.splashZ});
        // From here on the lines replace defaults set in AddBurst, such as its lifetime of 0.6 and
        // gravity of 30, so they must stay after that call.
        splash->splash->main.startLifetime = 1.3f;
        // The same number as the burst's count, so the whole crown fits; raise the two together.
        splash->splash->main.maxParticles = 160;
        splash->splash->direction = {0.f, 1.f, 0.f};
        splash->splash->spreadAngle = 40.f;
        splash->splash->shapeRadius = 4.f;
        splash->splash->main.gravity = 85.f;
        splash->splash->additive = false;
    }

    GameObject* items = GameObject::Create("items", root);
    items->transform().SetLocalPosition(d.itemsAt);
    block->itemsKeeper = items->AddComponent<ItemsKeeper>();

    for (const BlockTriggerDescription& t : d.triggers) {
        GameObject* volume = GameObject::Create(std::string(EnumName(t.kind)), root);
        volume->transform().SetLocalPosition(t.at);
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->SetSize(t.size);
    }

    // The points become children named "Point0", "Point1" and so on in path order, at the same
    // local positions the loop's channel was swept along.
    if (!d.path.empty()) {
        GameObject* path = GameObject::Create("Path", root);
        for (size_t i = 0; i < d.path.size(); ++i)
            GameObject::Create(fmt::format("Point{}", i), path)
                ->transform()
                .SetLocalPosition(d.path[i]);
    }
    // Designs without a gap, where both ends are equal, get no fish.
    if (d.gapTo > d.gapFrom) AddLeapingFish(root, d);
    // The riders wait on their blocks until the player's loop entry wakes them.
    if (d.blockType == BlockType::LOOP_SINGLE && !d.path.empty())
        root->AddComponent<LoopSkywalker>()->speed = run_geometry::kLoopRiderSpeed;
    // Unlike the corkscrew's rider, which has one speed for all designs, this one takes its speed
    // from the design.
    if (d.blockType == BlockType::LOOP_VERTICAL && !d.path.empty())
        root->AddComponent<VerticalLoopSkywalker>()->speed = d.riderSpeed;
    return block;
}

void InstallSpawning(SpawnerManager& manager, const SpawnerContent& content) {
    GameObject* templates = GameObject::Create("Templates", &manager.gameObject());
    // Inactive: templates never run; the pools' copies do.
    templates->SetActive(false);
    // Built before the content check below, so the item templates exist even when no blocks do.
    manager.spawnableUnits = {BuildItemTemplate(BlockItemType::COLLECTABLE, templates),
                              BuildItemTemplate(BlockItemType::DAMAGING, templates),
                              BuildItemTemplate(BlockItemType::POWER_UP, templates)};
    // Emptied before the early return, so a call without loaded content leaves no blocks or levels
    // from an earlier one.
    manager.blockTemplates.clear();
    manager.levelDatas.clear();
    // Without design content (a scene built without the content loaded) there are no blocks.
    if (!content.loaded) return;
    for (const BlockDesignDescription& design : content.designs)
        manager.blockTemplates.push_back(BuildBlockTemplate(design, templates));
    manager.levelDatas = LevelSpawnerDatas(content);
}

// One entry per level in the order of levelBlockNames, with levelIndex equal to the place in that
// list, counted from 0. The names are copied, so the content stays as it was, and an empty list
// gives an empty result.
std::vector<LevelSpawnerData> LevelSpawnerDatas(const SpawnerContent& content) {
    std::vector<LevelSpawnerData> datas;
    for (size_t i = 0; i < content.levelBlockNames.size(); ++i) {
        LevelSpawnerData data;
        data.levelIndex = static_cast<int32_t>(i);
        data.blockNames = content.levelBlockNames[i];
        datas.push_back(std::move(data));
    }
    return datas;
}

// Creates the spawner under `parent` and sets its item spacing to the scene's value; its other
// fields keep their defaults for the caller to fill in.
Spawner* MakeSpawner(GameObject* parent) {
    auto* spawner = GameObject::Create("Spawner", parent)->AddComponent<Spawner>();
    spawner->verticalSpaceItems = kSceneItemLineSpacing;
    return spawner;
}

}  // namespace world
