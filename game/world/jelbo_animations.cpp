/*
 * Builds the animator controllers from code: small helpers make keys, tracks, states and
 * transitions, and each public function assembles them into a controller with a single layer. The
 * keys hold absolute local values, so a limb's resting position or angle has to be part of them.
 * States that follow one another meet in the same pose, and looping ones end where they begin, so
 * neither a change of state nor a new lap shows a jump. Where the game drives the timing, the
 * lengths come from the constants in jelbo.hpp.
 */
#include "game/world/jelbo_animations.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "game/world/jelbo.hpp"
#include "game/world/jelbo_meshes.hpp"

namespace world::jelbo_animations {

namespace {

using engine::AnimationKey;
using engine::AnimationTrack;
using engine::AnimatorController;
using engine::AnimatorLayerDef;
using engine::AnimatorStateDef;
using engine::AnimatorTransition;

// Times are in seconds from the start of the state. The fourth component is unused here and stays
// zero.
AnimationKey Key(float time, glm::vec3 value) {
    return {time, glm::vec4(value, 0.f)};
}

// The path is relative to the object that carries the animator, and an empty one means that object
// itself.
AnimationTrack Track(std::string path, std::string property, std::vector<AnimationKey> keys) {
    return {std::move(path), std::move(property), std::move(keys)};
}

AnimatorStateDef State(std::string_view name, float length, bool loop,
                       std::vector<AnimationTrack> tracks) {
    AnimatorStateDef s;
    s.name = std::string(name);
    s.length = length;
    s.loop = loop;
    s.tracks = std::move(tracks);
    return s;
}

// An empty `from` ties the transition to no particular state, which is how the jumps and the
// wipe-out can cut in on whatever is playing.
AnimatorTransition OnTrigger(std::string_view from, std::string_view to, std::string_view trigger) {
    AnimatorTransition t;
    t.from = std::string(from);
    t.to = std::string(to);
    t.trigger = std::string(trigger);
    return t;
}

// The exit time is a fraction of the state's length, so 1 means played through once, however many
// seconds that takes.
AnimatorTransition AtEnd(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.from = std::string(from);
    t.to = std::string(to);
    t.hasExitTime = true;
    t.exitTime = 1.f;
    return t;
}

engine::AnimatorControllerPtr One(AnimatorLayerDef layer) {
    auto c = std::make_shared<AnimatorController>();
    c->layers.push_back(std::move(layer));
    return c;
}

const glm::vec3 kOne{1.f};

}  // namespace

// Moves the whole character, float included, around the raised pivot. Every position is built on
// `rest`, since a key at zero would drop the character by the pivot's height.
engine::AnimatorControllerPtr AnimatedParent() {
    const glm::vec3 rest{0.f, kPivotHeight, 0.f};
    AnimatorLayerDef layer;
    layer.defaultState = std::string(jelbo::kIdle);
    layer.states.push_back(State(
        jelbo::kIdle, 1.f, true,
        {Track("", "localPosition", {Key(0, rest)}), Track("", "localEulerAngles", {Key(0, {})}),
         Track("", "localScale", {Key(0, kOne)})}));

    // Over a gap: a parabola as long as the jump block takes to ride, a front flip at its top,
    // and a squash on landing. Heights are in the character's units (world / normal scale).
    {
        // 897 / 230 gives 3.9 seconds. The height is divided by the player's scale because the
        // keys are local: 70 / 4.5 is about 15.6 units.
        const float length = jelbo::kJumpLength;
        const float height = jelbo::kJumpHeight / jelbo::kNormalScale;
        std::vector<AnimationKey> arc;
        // Seventeen evenly spaced keys trace the parabola. The factor 4s(1 - s) is 0 at both ends
        // and 1 halfway: at i = 4 it is 0.75, about 11.7 units up, and at i = 8 it reaches the
        // full 15.6.
        for (int i = 0; i <= 16; ++i) {
            float s = i / 16.f;
            arc.push_back(Key(s * length, rest + glm::vec3(0, height * 4.f * s * (1.f - s), 0)));
        }
        // The turn takes the middle 40 percent of the jump, about 1.17 to 2.73 seconds. It stays
        // at 360 instead of returning to 0, which would unwind the flip; idle's 0 is the same
        // orientation.
        std::vector<AnimationKey> flip{Key(0, {}),
                                       Key(0.30f * length, {}),
                                       Key(0.40f * length, {70, 0, 0}),
                                       Key(0.50f * length, {180, 0, 0}),
                                       Key(0.60f * length, {290, 0, 0}),
                                       Key(0.70f * length, {360, 0, 0}),
                                       Key(length, {360, 0, 0})};
        // Squashed only in the last 6 percent, deepest at about 3.78 seconds, and back to full
        // size by the end so that idle takes over without a pop.
        std::vector<AnimationKey> squash{Key(0, kOne), Key(0.94f * length, kOne),
                                         Key(0.97f * length, {1.12f, 0.85f, 1.12f}),
                                         Key(length, kOne)};
        layer.states.push_back(State(jelbo::kJumpState, length, false,
                                     {Track("", "localPosition", std::move(arc)),
                                      Track("", "localEulerAngles", std::move(flip)),
                                      Track("", "localScale", std::move(squash))}));
    }

    // Into the pool: a hop, a flip and a belly-flop that meets the water as the pool's splash
    // goes up, plunges, bobs back and settles floating on the surface, as far below the slide
    // as the pool's water lies.
    const float drop = jelbo::kPoolDiveDrop / jelbo::kNormalScale;
    // With a drop of 18 / 4.5 = 4 local units, this is the resting height on the water, shared by
    // the end of the dive and the floating loop.
    const glm::vec3 afloat = rest - glm::vec3(0, drop, 0);
    {
        const float length = jelbo::kPoolDiveLength;
        const float land = jelbo::kPoolDiveLanding;
        // Keys before the water are fractions of the dive, while those around the impact are
        // offsets in seconds from `land` (about 1.17), which keeps them in step with the splash.
        // The two kinds must stay in rising order: with a 2 second dive, `land` has to lie between
        // 0.90 and 1.44, or the keys at 0.42 and at land + 0.56 would be overtaken.
        auto at = [&](float s) { return s * length; };
        // After the impact each swing is smaller than the last, 0.45 under, 0.25 over, 0.08 under,
        // so the bobbing dies away before the end.
        std::vector<AnimationKey> path{
            Key(0, rest),
            Key(at(0.22f), rest + glm::vec3(0, 4.8f, 0)),
            Key(at(0.34f), rest + glm::vec3(0, 4.2f, 0)),
            Key(land, afloat),
            Key(land + 0.1f, afloat - glm::vec3(0, 0.45f, 0)),
            Key(land + 0.34f, afloat + glm::vec3(0, 0.25f, 0)),
            Key(land + 0.56f, afloat - glm::vec3(0, 0.08f, 0)),
            Key(length, afloat),
        };
        // A slight lean back winds up the flip, which is complete 0.06 seconds before the water so
        // that Jelbo meets it flat.
        std::vector<AnimationKey> flip{Key(0, {}),
                                       Key(at(0.08f), {-12, 0, 0}),
                                       Key(at(0.26f), {120, 0, 0}),
                                       Key(at(0.42f), {270, 0, 0}),
                                       Key(land - 0.06f, {360, 0, 0}),
                                       Key(length, {360, 0, 0})};
        // Stretched while falling, flattened just after contact, then one small rebound. Full size
        // is back by land + 0.55, about 1.72 seconds.
        std::vector<AnimationKey> squash{Key(0, kOne),
                                         Key(land - 0.06f, {0.95f, 1.08f, 0.95f}),
                                         Key(land + 0.05f, {1.18f, 0.78f, 1.18f}),
                                         Key(land + 0.3f, {0.96f, 1.05f, 0.96f}),
                                         Key(land + 0.55f, kOne),
                                         Key(length, kOne)};
        // The dive ends at `afloat` and 360 degrees, exactly where the floating loop starts. That
        // is why the loop rocks around 360 and not around 0, which could spin the character back a
        // whole turn.
        layer.states.push_back(State(jelbo::kPoolDiveState, length, false,
                                     {Track("", "localPosition", std::move(path)),
                                      Track("", "localEulerAngles", std::move(flip)),
                                      Track("", "localScale", std::move(squash))}));
    }
    // Afloat: a slow bob and a rock on the ripples, until the finish screen comes.
    layer.states.push_back(
        State(jelbo::kPoolFloatState, 2.4f, true,
              {Track("", "localPosition",
                     {Key(0, afloat), Key(0.6f, afloat + glm::vec3(0, 0.1f, 0)), Key(1.2f, afloat),
                      Key(1.8f, afloat - glm::vec3(0, 0.06f, 0)), Key(2.4f, afloat)}),
               Track("", "localEulerAngles",
                     {Key(0, {360, 0, 0}), Key(0.6f, {362, 0, -4}), Key(1.2f, {360, 0, 0}),
                      Key(1.8f, {358, 0, 4}), Key(2.4f, {360, 0, 0})}),
               Track("", "localScale", {Key(0, kOne)})}));
    layer.transitions.push_back(OnTrigger("", jelbo::kJumpState, jelbo::kJumpTrigger));
    layer.transitions.push_back(OnTrigger("", jelbo::kPoolDiveState, jelbo::kJumpPoolTrigger));
    // The jump returns to idle by itself, whereas the dive leads on to the floating loop, which
    // has no timed way out and repeats.
    layer.transitions.push_back(AtEnd(jelbo::kJumpState, jelbo::kIdle));
    layer.transitions.push_back(AtEnd(jelbo::kPoolDiveState, jelbo::kPoolFloatState));
    return One(std::move(layer));
}

// Moves the float and, through LowPivot, the rider on it. The states are the bobbing idle, two
// twirls and the wipe-out, and each keys both objects.
engine::AnimatorControllerPtr Float() {
    // The character sits on the float through "LowPivot": the wipe-out throws it off, so every
    // other state holds it in its seat.
    const auto seated = [] {
        // A new pair of tracks for every call, because `with` moves them into the state that
        // asked.
        return std::vector<AnimationTrack>{Track("LowPivot", "localPosition", {Key(0, {})}),
                                           Track("LowPivot", "localEulerAngles", {Key(0, {})})};
    };
    // Appends the second list to the first. Both are taken by value, so moving out of them leaves
    // nothing of the caller's half empty.
    const auto with = [](std::vector<AnimationTrack> tracks, std::vector<AnimationTrack> more) {
        for (AnimationTrack& t : more) tracks.push_back(std::move(t));
        return tracks;
    };
    AnimatorLayerDef layer;
    layer.defaultState = std::string(jelbo::kIdle);
    // Two small rises per loop, 0.05 and then 0.04, with the roll going to opposite sides, so the
    // bobbing looks less mechanical while still closing on its first pose.
    layer.states.push_back(State(jelbo::kIdle, 2.4f, true,
                                 with({Track("", "localPosition",
                                             {Key(0, {}), Key(0.6f, {0, 0.05f, 0}), Key(1.2f, {}),
                                              Key(1.8f, {0, 0.04f, 0}), Key(2.4f, {})}),
                                       Track("", "localEulerAngles",
                                             {Key(0, {}), Key(0.6f, {1.5f, 0, -2.f}), Key(1.2f, {}),
                                              Key(1.8f, {-1.5f, 0, 2.f}), Key(2.4f, {})}),
                                       Track("", "localScale", {Key(0, kOne)})},
                                      seated())));

    // A hop and a full twirl, one way and then the other, so the face shows for a moment.
    for (float turn : {360.f, -360.f}) {
        // The sign of `turn` picks both the state and the direction. At 0.36 seconds, near the top
        // of the hop, 0.55 of the turn is done: 198 degrees one way or -198 the other, roughly
        // facing backwards. The float is down again at 0.68, the squash follows at 0.73, and the
        // final 360 or -360 matches idle's 0.
        const float length = 0.8f;
        layer.states.push_back(State(
            turn > 0 ? jelbo::kUpsideState : jelbo::kDownsideState, length, false,
            with({Track("", "localPosition",
                        {Key(0, {}), Key(0.28f, {0, 1.1f, 0}), Key(0.42f, {0, 1.2f, 0}),
                         Key(0.68f, {}), Key(length, {})}),
                  Track("", "localEulerAngles",
                        {Key(0, {}), Key(0.06f, {-8, 0, 0}), Key(0.36f, {-6, turn * 0.55f, 0}),
                         Key(0.66f, {0, turn, 0}), Key(length, {0, turn, 0})}),
                  Track("", "localScale",
                        {Key(0, kOne), Key(0.06f, {1.08f, 0.9f, 1.08f}),
                         Key(0.2f, {0.96f, 1.06f, 0.96f}), Key(0.68f, kOne),
                         Key(0.73f, {1.08f, 0.9f, 1.08f}), Key(length, kOne)})},
                 seated())));
    }

    // Wiped out by an obstacle: the float is knocked up and back and comes to rest askew, while
    // Jelbo is thrown off it, cartwheels over to the side and lands sprawled on the slide.
    layer.states.push_back(State(
        jelbo::kDeadState, 1.f, false,
        {Track("", "localPosition",
               {Key(0, {}), Key(0.25f, {-0.2f, 0.5f, -0.3f}), Key(0.7f, {-0.3f, 0.1f, -0.5f}),
                Key(1.f, {-0.3f, 0.f, -0.5f})}),
         Track("", "localEulerAngles",
               {Key(0, {}), Key(0.25f, {-30, 0, 20}), Key(0.7f, {-12, -15, 18}),
                Key(1.f, {-10, -15, 16})}),
         Track("", "localScale", {Key(0, kOne), Key(0.25f, {1.1f, 0.9f, 1.1f}), Key(0.5f, kOne)}),
         Track("LowPivot", "localPosition",
               {Key(0, {}), Key(0.2f, {0.5f, 1.6f, 0.2f}), Key(0.45f, {1.5f, 1.9f, 0.4f}),
                Key(0.7f, {2.4f, 0.2f, 0.5f}), Key(0.8f, {2.6f, 0.45f, 0.5f}),
                Key(1.f, {2.75f, 0.1f, 0.5f})}),
         Track("LowPivot", "localEulerAngles",
               {Key(0, {}), Key(0.2f, {-20, 0, -70}), Key(0.45f, {-30, 10, -160}),
                Key(0.7f, {-10, 20, -250}), Key(0.8f, {-5, 20, -262}), Key(1.f, {0, 20, -270})})}));

    // Twirls start from idle alone, so one cannot interrupt another, nor pull the character out of
    // a wipe-out.
    layer.transitions.push_back(
        OnTrigger(jelbo::kIdle, jelbo::kUpsideState, jelbo::kUpsideTrigger));
    layer.transitions.push_back(
        OnTrigger(jelbo::kIdle, jelbo::kDownsideState, jelbo::kDownsideTrigger));
    // The wipe-out may cut a twirl short, and unlike the twirls it gets no transition back to
    // idle: Jelbo stays where it landed.
    layer.transitions.push_back(OnTrigger("", jelbo::kDeadState, jelbo::kDeadTrigger));
    layer.transitions.push_back(AtEnd(jelbo::kUpsideState, jelbo::kIdle));
    layer.transitions.push_back(AtEnd(jelbo::kDownsideState, jelbo::kIdle));
    return One(std::move(layer));
}

// Animates the torso, head, arms and hips, leaving the root of the lower body alone. No transition
// here leads into the coin and joy states, so they have to be started by name.
engine::AnimatorControllerPtr LowBody() {
    using namespace jelbo_meshes;
    // The same resting angles the arms are built with. They must be added to every arm key, or the
    // arms would snap to the angle of the raise alone.
    const glm::vec3 armL{0, 0, -kArmRestAngle}, armR{0, 0, kArmRestAngle};
    // Turns pairs of time and raise in degrees into mirrored tracks for both arms. A raise of 75
    // gives -(rest + 75) on the left and rest + 75 on the right, so a positive number lifts both
    // outwards.
    auto arms = [&](std::vector<std::pair<float, float>> raise) {
        std::vector<AnimationKey> l, r;
        for (auto [t, a] : raise) {
            l.push_back(Key(t, armL - glm::vec3(0, 0, a)));
            r.push_back(Key(t, armR + glm::vec3(0, 0, a)));
        }
        return std::pair{Track("Torso/ArmL", "localEulerAngles", std::move(l)),
                         Track("Torso/ArmR", "localEulerAngles", std::move(r))};
    };

    AnimatorLayerDef layer;
    layer.defaultState = std::string(jelbo::kIdle);
    {
        // The arms lift 4 degrees at 0.8 seconds, the moment the torso is at its tallest, so the
        // two read as one breath.
        auto [l, r] = arms({{0, 0}, {0.8f, 4}, {1.6f, 0}});
        layer.states.push_back(
            State(jelbo::kIdle, 1.6f, true,
                  {Track("Torso", "localEulerAngles",
                         {Key(0, {}), Key(0.4f, {0, 0, 2.5f}), Key(0.8f, {}),
                          Key(1.2f, {0, 0, -2.5f}), Key(1.6f, {})}),
                   Track("Torso", "localScale",
                         {Key(0, kOne), Key(0.8f, {1.f, 1.025f, 1.f}), Key(1.6f, kOne)}),
                   Track("Torso/Head", "localEulerAngles",
                         {Key(0, {}), Key(0.4f, {3, 0, -3}), Key(0.8f, {}), Key(1.2f, {3, 0, 3}),
                          Key(1.6f, {})}),
                   Track("Hips", "localScale", {Key(0, kOne)}), l, r}));
    }
    // A coin: a quick squash and stretch with the arms flung up. Powered up, a bigger one.
    struct Shock {
        std::string_view name;
        // `length` is in seconds, `squash` is the share of its height the torso loses at the
        // deepest point, and `armsUp` is in degrees above the resting angle.
        float length, squash, armsUp;
    };
    for (const Shock& s : {Shock{jelbo::kShockState, 0.36f, 0.16f, 75.f},
                           Shock{jelbo::kShockPoweredState, 0.5f, 0.25f, 110.f}}) {
        // All the keys scale with these two. For the plain coin (0.36 and 0.16) the torso is 1.16
        // wide and 0.84 tall at 0.072 seconds, then rebounds to 0.936 wide and 1.096 tall at about
        // 0.17. The powered one goes to 1.25 by 0.75, then 0.9 by 1.15.
        const float L = s.length, q = s.squash;
        // The arms peak a third of the way in, after the deepest squash, and still hold 80 percent
        // of the raise at 0.6 of the length: 75 degrees, then 60 for the plain coin.
        auto [l, r] = arms({{0, 0}, {0.33f * L, s.armsUp}, {0.6f * L, s.armsUp * 0.8f}, {L, 0}});
        layer.states.push_back(
            State(s.name, L, false,
                  {Track("Torso", "localEulerAngles", {Key(0, {})}),
                   Track("Torso", "localScale",
                         {Key(0, kOne), Key(0.2f * L, {1 + q, 1 - q, 1 + q}),
                          Key(0.47f * L, {1 - q * 0.4f, 1 + q * 0.6f, 1 - q * 0.4f}),
                          Key(0.75f * L, {1.02f, 0.98f, 1.02f}), Key(L, kOne)}),
                   Track("Torso/Head", "localEulerAngles",
                         {Key(0, {}), Key(0.35f * L, {-14, 0, 0}), Key(L, {})}),
                   Track("Hips", "localScale",
                         {Key(0, kOne), Key(0.2f * L, {1 + q * 0.5f, 1 - q * 0.6f, 1 + q * 0.5f}),
                          Key(0.55f * L, kOne), Key(L, kOne)}),
                   l, r}));
        // Both squashes end in the resting pose, which is also idle's first key.
        layer.transitions.push_back(AtEnd(s.name, jelbo::kIdle));
    }
    // Landed in the pool: both arms up in a V, waving in turn, bouncing with joy. Out to the
    // sides, as straight up the head hides them from the camera behind.
    {
        const float L = 0.7f;
        // Raises on top of the resting angle, subtracted for the left arm and added for the right
        // as in `arms`. That helper gives both arms the same raise at the same time, so the
        // alternating wave is written out by hand.
        const glm::vec3 high{0, 0, 95}, low{0, 0, 60};
        // The left arm starts low while the right starts high. They have swapped by 0.35 seconds
        // and are back at 0.7, where the loop closes.
        AnimationTrack l =
            Track("Torso/ArmL", "localEulerAngles",
                  {Key(0, armL - low), Key(0.5f * L, armL - high), Key(L, armL - low)});
        AnimationTrack r =
            Track("Torso/ArmR", "localEulerAngles",
                  {Key(0, armR + high), Key(0.5f * L, armR + low), Key(L, armR + high)});
        // One sway from side to side per loop but two bounces, at a quarter and three quarters of
        // it. The head tilts against the torso. It loops with no transition out, so it lasts until
        // another state is started.
        layer.states.push_back(
            State(jelbo::kHappyState, L, true,
                  {Track("Torso", "localEulerAngles",
                         {Key(0, {0, 0, -6}), Key(0.5f * L, {0, 0, 6}), Key(L, {0, 0, -6})}),
                   Track("Torso", "localScale",
                         {Key(0, kOne), Key(0.25f * L, {0.97f, 1.06f, 0.97f}), Key(0.5f * L, kOne),
                          Key(0.75f * L, {0.97f, 1.06f, 0.97f}), Key(L, kOne)}),
                   Track("Torso/Head", "localEulerAngles",
                         {Key(0, {-10, 0, 8}), Key(0.5f * L, {-10, 0, -8}), Key(L, {-10, 0, 8})}),
                   Track("Hips", "localScale", {Key(0, kOne)}), l, r}));
    }
    return One(std::move(layer));
}

// Drives the same object as AnimatedParent but without triggers or transitions, so the screen
// chooses between the two states by name.
engine::AnimatorControllerPtr Showcase() {
    const glm::vec3 rest{0.f, kPivotHeight, 0.f};
    // Without the float the character stands on its feet, its soles on the floor, so the pants
    // show whole instead of under the thighs of the seated pose.
    const float lift = jelbo_meshes::kStandingSole - jelbo_meshes::kHipsAt.y;
    // The standing soles lie kStandingSole below the hips, which themselves sit at kHipsAt.y, so
    // raising the body by the difference brings them to height 0. The lift is in model units and
    // the animated parent is outside the body's scale, hence the multiplication by kModelScale.
    const glm::vec3 standing = rest + glm::vec3(0.f, lift * jelbo_meshes::kModelScale, 0.f);
    // Keys both pairs of hips in each state, one on and the other off. Keying just the visible
    // pair would leave the previous state's pair showing after a switch.
    auto pose = [](bool onFeet) {
        auto shown = [](const char* hips, bool on) {
            // The switch travels in the key's x component, 1 for shown and 0 for hidden. The path
            // runs from the animated parent down to the hips, so renaming any object on the way
            // breaks it.
            return Track(fmt::format("{}/{}", jelbo::kLowBodyPath, hips), "active",
                         {Key(0, glm::vec3(on ? 1.f : 0.f))});
        };
        return std::vector<AnimationTrack>{shown(jelbo::kSeatedHips, !onFeet),
                                           shown(jelbo::kStandingHips, onFeet)};
    };
    AnimatorLayerDef layer;
    // Seated is the default, which agrees with the built character, whose standing hips start
    // hidden.
    layer.defaultState = "Idle_B";
    // Two slight bobs for each slow turn, from -14 degrees to 14 and back over 4 seconds.
    std::vector<AnimationTrack> showing{
        Track("", "localPosition",
              {Key(0, standing), Key(1, standing + glm::vec3(0, 0.03f, 0)), Key(2, standing),
               Key(3, standing + glm::vec3(0, 0.03f, 0)), Key(4, standing)}),
        Track("", "localEulerAngles",
              {Key(0, {0, -14, 0}), Key(2, {0, 14, 0}), Key(4, {0, -14, 0})}),
        Track("", "localScale", {Key(0, kOne)})};
    for (AnimationTrack& t : pose(true)) showing.push_back(std::move(t));
    layer.states.push_back(State("Idle_SinFlotador", 4.f, true, std::move(showing)));
    // Here the bob is twice as high, 0.06, and the roll of 3 degrees to each side replaces the
    // turn, giving the look of sitting on water.
    std::vector<AnimationTrack> seated{
        Track("", "localPosition",
              {Key(0, rest), Key(1, rest + glm::vec3(0, 0.06f, 0)), Key(2, rest)}),
        Track("", "localEulerAngles", {Key(0, {0, 0, -3}), Key(1, {0, 0, 3}), Key(2, {0, 0, -3})}),
        Track("", "localScale", {Key(0, kOne)})};
    for (AnimationTrack& t : pose(false)) seated.push_back(std::move(t));
    layer.states.push_back(State("Idle_B", 2.f, true, std::move(seated)));
    return One(std::move(layer));
}

}  // namespace world::jelbo_animations
