#pragma once
// Animation state machines defined as data: states with a length, a loop flag, tracks that move
// the animator's object and its children, and events; transitions on triggers, bools or exit
// time. Animators advance once per frame after routines (the tween step), so a state asked for
// with Play is current from that step on.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

struct AnimationKey {
    float time = 0;
    glm::vec4 value{0};
};

// Built-in properties: "localPosition", "localScale", "localEulerAngles" (xyz of the value) and
// "active" (x > 0.5). Others ("anchoredPosition", "alpha", ...) are registered by the modules
// that own them.
struct AnimationTrack {
    std::string path;  // child path from the animator's object ("" = the object itself, "a/b")
    std::string property;
    std::vector<AnimationKey> keys;  // in time order; sampled linearly
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string to;
    std::string trigger;    // taken when this trigger is set
    bool hasExitTime = false;
    float exitTime = 1;     // taken when the state's normalised time reaches this
};

struct AnimatorLayerDef {
    std::string name = "Base Layer";
    std::string defaultState;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorStateDef* Find(std::string_view state) const;
};

struct AnimatorController {
    std::vector<AnimatorLayerDef> layers;
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

struct AnimatorStateInfo {
    // The state's name in the animator's controller, valid as long as that controller is.
    std::string_view name;
    float length = 0;
    float normalizedTime = 0;  // keeps growing past 1; the whole part counts the loops
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Components on the animator's object that take animation events.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function, const std::string& argument) = 0;
};

using AnimatedPropertySetter = std::function<void(GameObject&, const glm::vec4&)>;
void RegisterAnimatedProperty(std::string name, AnimatedPropertySetter setter);

class Animator : public Component {
public:
    FLOATWELL_COPYABLE(Animator)

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }
    // Real time: the animator keeps moving while the game is paused.
    bool unscaledTime = false;
    float speed = 1;

    // Unknown states are ignored with a warning, as a typo in a state name should not crash.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasState(int layer, std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // The animation step, once per frame (called by the animator system).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        const AnimatorStateDef* state = nullptr;
        float time = 0;
        const AnimatorStateDef* pending = nullptr;
        float pendingNormalized = 0;
        bool hasPending = false;
    };
    void Enter(LayerState& ls, const AnimatorStateDef* state, float time);
    void Sample(const AnimatorStateDef& state, float time);
    void FireEvents(const AnimatorStateDef& state, float from, float to);

    AnimatorControllerPtr controller_;
    std::vector<LayerState> layers_;
    std::vector<std::string> triggers_;
};

class AnimatorSystem : public FrameSystem {
public:
    void Tweens() override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
