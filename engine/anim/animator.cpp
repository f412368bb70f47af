/*
 * Plays keyframed states on a tree of game objects, with one current state per layer. Enabled
 * animators sit in the list of AnimatorSystem, whose Tweens steps them with scaled or unscaled
 * frame time. A step advances each layer's clock, fires the events it crossed, writes the tracks
 * through a table of named property setters and then looks for a transition. Play and SetTrigger
 * only leave requests for a later step to pick up, and Play does nothing until SetController has
 * supplied layers.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// Built on first use, so properties can be registered from static initialisers elsewhere without
// depending on their order.
std::map<std::string, AnimatedPropertySetter, std::less<>>& Properties() {
    static std::map<std::string, AnimatedPropertySetter, std::less<>> props = [] {
        std::map<std::string, AnimatedPropertySetter, std::less<>> p;
        p["localPosition"] = [](GameObject& o, const glm::vec4& v) { o.transform().SetLocalPosition(glm::vec3(v)); };
        p["localScale"] = [](GameObject& o, const glm::vec4& v) { o.transform().SetLocalScale(glm::vec3(v)); };
        p["localEulerAngles"] = [](GameObject& o, const glm::vec4& v) {
            o.transform().SetLocalEulerAngles(glm::vec3(v));
        };
        // Keys are interpolated, so a track going from 0 to 1 switches the object on just past the
        // midpoint.
        p["active"] = [](GameObject& o, const glm::vec4& v) { o.SetActive(v.x > 0.5f); };
        return p;
    }();
    return props;
}

// Expects keys in ascending time and holds the first and last values outside their range. Between
// keys it is linear: with 10 at 1 s and 20 at 3 s, time 1.5 gives t = 0.25 and the value 12.5. Two
// keys at one time make a jump.
glm::vec4 SampleKeys(const std::vector<AnimationKey>& keys, float time) {
    if (keys.empty()) return glm::vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            float span = b.time - a.time;
            float t = span > 0 ? (time - a.time) / span : 1.f;
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

// Walks a path such as "Arm/Hand" one name at a time from the root. An empty path is the root
// itself; a missing name ends the walk with null.
GameObject* Resolve(GameObject& root, const std::string& path) {
    GameObject* o = &root;
    size_t start = 0;
    while (o && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        o = o->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return o;
}

AnimatorSystem& System() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<AnimatorSystem>()) return *s;
    return rt.AddSystem<AnimatorSystem>();
}

}  // namespace

void RegisterAnimatedProperty(std::string name, AnimatedPropertySetter setter) {
    Properties()[std::move(name)] = std::move(setter);
}

const AnimatorStateDef* AnimatorLayerDef::Find(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

// Resets every layer, which also drops a pending Play. Layers keep raw pointers into the
// controller's states, so those vectors must not change while it is in use.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // Room for the few triggers a frame can set, so firing one never allocates mid-run.
    triggers_.reserve(4);
    layers_.assign(controller_ ? controller_->layers.size() : 0, LayerState{});
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& def = controller_->layers[i];
        const AnimatorStateDef* start = def.Find(def.defaultState);
        // An unknown default falls back to the first state; a layer without states keeps null,
        // which Step skips.
        if (!start && !def.states.empty()) start = &def.states.front();
        layers_[i].state = start;
    }
}

void Animator::OnEnable() { System().Add(this); }
void Animator::OnDisable() { System().Remove(this); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    const AnimatorStateDef* def = controller_->layers[layer].Find(state);
    if (!def) {
        Log::Warning("Animator on " + gameObject().name() + ": no state named \"" + std::string(state) + "\"");
        return;
    }
    auto& ls = layers_[layer];
    // The switch waits for the next Step, so until then the old state is still reported, and a
    // second Play on the layer replaces the first.
    ls.pending = def;
    ls.pendingNormalized = normalizedTime;
    ls.hasPending = true;
}

void Animator::SetTrigger(std::string_view name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return false;
    return controller_->layers[layer].Find(state) != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].state) return info;
    const auto& ls = layers_[layer];
    info.name = ls.state->name;
    info.length = ls.state->length;
    info.loop = ls.state->loop;
    // Not wrapped for loops: 5 s into a 2 s loop gives 2.5, the whole part being the passes done.
    // A state without length counts as finished.
    info.normalizedTime = ls.state->length > 0 ? ls.time / ls.state->length : 1.f;
    return info;
}

void Animator::Enter(LayerState& ls, const AnimatorStateDef* state, float time) {
    ls.state = state;
    ls.time = time;
    Sample(*state, time);
    FireEvents(*state, -1.f, time);
}

void Animator::Step(float dt) {
    if (!controller_) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerState& ls = layers_[li];
        const AnimatorLayerDef& def = controller_->layers[li];
        if (ls.hasPending) {
            // Cleared before Enter, because an event fired there may call Play again and that
            // request must last until the next step.
            ls.hasPending = false;
            Enter(ls, ls.pending, ls.pendingNormalized * ls.pending->length);
            continue;
        }
        if (!ls.state) continue;
        float before = ls.time;
        ls.time += dt * speed * ls.state->speed;
        FireEvents(*ls.state, before, ls.time);
        Sample(*ls.state, ls.time);

        float normalized = ls.state->length > 0 ? ls.time / ls.state->length : 1.f;
        for (const auto& tr : def.transitions) {
            if (!tr.from.empty() && tr.from != ls.state->name) continue;
            // An empty from matches any state, but must not restart the state it leads to over and
            // over.
            if (tr.from.empty() && tr.to == ls.state->name) continue;
            bool fire = false;
            if (!tr.trigger.empty()) {
                auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
                // A trigger that arrives before the exit time stays set and waits: with length 2
                // and exitTime 0.75 it is used once the clock reaches 1.5. Layers share the
                // triggers, so the first layer to use one takes it from those after it.
                if (it != triggers_.end() && (!tr.hasExitTime || normalized >= tr.exitTime)) {
                    triggers_.erase(it);
                    fire = true;
                }
            } else if (tr.hasExitTime && normalized >= tr.exitTime) {
                fire = true;
            }
            if (fire) {
                if (const AnimatorStateDef* next = def.Find(tr.to)) Enter(ls, next, 0);
                // Transitions are tried in their listed order and at most one is taken per layer
                // and step.
                break;
            }
        }
    }
}

void Animator::Sample(const AnimatorStateDef& state, float time) {
    float t = time;
    // Only the sampling time wraps; the layer's clock keeps growing, which exit times and looping
    // events rely on.
    if (state.loop && state.length > 0) t = std::fmod(time, state.length);
    for (const auto& track : state.tracks) {
        GameObject* target = Resolve(gameObject(), track.path);
        if (!target) continue;
        auto it = Properties().find(track.property);
        if (it == Properties().end()) continue;
        it->second(*target, SampleKeys(track.keys, t));
    }
}

// The range leaves out from and includes to, so an event exactly on a step's end fires in that
// step and not again in the next.
void Animator::FireEvents(const AnimatorStateDef& state, float from, float to) {
    if (state.events.empty()) return;
    auto fire = [&](const AnimationEvent& ev) {
        for (auto& c : gameObject().components())
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) r->OnAnimationEvent(ev.function, ev.argument);
    };
    for (const auto& ev : state.events) {
        if (!state.loop || state.length <= 0) {
            if (ev.time > from && ev.time <= to) fire(ev);
            continue;
        }
        // A looping state fires each event once per pass it crosses.
        const float L = state.length;
        // Starts at the first pass whose event lies after from. With L = 2, an event at 0.5 and a
        // step from 1.9 to 4.6, k starts at 1 and the event fires for 2.5 and 4.5.
        for (float k = std::floor((from - ev.time) / L) + 1; k * L + ev.time <= to; k += 1) {
            if (k * L + ev.time > from) fire(ev);
        }
    }
}

void AnimatorSystem::Tweens() {
    const TimeState& time = Runtime::Current().time();
    // Indexed, with the size read anew each time, because a step can enable another animator and
    // grow the vector, which would invalidate iterators.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Step(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimatorSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    // Only blanks the slot, so a removal during Tweens does not shift the entries still to be
    // stepped; Tweens drops the blanks after its loop.
    for (auto& p : animators_)
        if (p == a) p = nullptr;
}

}  // namespace engine
