/*
 * Drives tweens along one path: TweenSystem::Tweens calls Advance, which spends the delay and
 * hands a position to GoTo, and GoTo starts the tween once, eases the position and calls the
 * subclass's Apply. A sequence is itself a tween whose Apply calls GoTo on its entries, so nested
 * tweens bypass Advance and with it their own pause, delay countdown and choice of clock.
 * Callbacks can kill tweens or add new ones in the middle of this, which is why flags are read
 * again and pointers copied around the calls.
 */
#include "engine/anim/tween.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}
// Insert reads delay_ when it places a tween, so a delay set after insertion does not move the
// entry.
TweenPtr Tween::SetDelay(float seconds) {
    delay_ = delayLeft_ = std::max(0.f, seconds);
    return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}
// linked_ records that a link was asked for, since an empty link_ alone could not tell a destroyed
// object from no link.
TweenPtr Tween::SetLink(GameObject* object) {
    linked_ = object != nullptr;
    link_ = object;
    return shared_from_this();
}
TweenPtr Tween::OnStart(TweenCallback cb) {
    onStart_ = std::move(cb);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(TweenCallback cb) {
    onComplete_ = std::move(cb);
    return shared_from_this();
}
TweenPtr Tween::OnKill(TweenCallback cb) {
    onKill_ = std::move(cb);
    return shared_from_this();
}

void Tween::GoTo(float position) {
    if (killed_) return;
    position = std::clamp(position, 0.f, duration_);
    if (!started_) {
        started_ = true;
        Startup();
        // Taken out while it runs (it runs once), so it may set a new one or drop the tween.
        if (onStart_) {
            TweenCallback cb = std::move(onStart_);
            onStart_ = nullptr;
            cb();
        }
        // The start callback may have killed the tween, and then no value may be written.
        if (killed_) return;
    }
    position_ = position;
    // A zero duration counts as finished, which also avoids dividing by zero.
    float t = duration_ > 0 ? position / duration_ : 1.f;
    Apply(Evaluate(ease_, t), t);
    if (!complete_ && position >= duration_) {
        // Set before the callback, so a Kill(true) from inside it does not complete the tween a
        // second time. Apply has already run, so the callback sees the final value.
        complete_ = true;
        if (onComplete_) {
            TweenCallback cb = std::move(onComplete_);
            onComplete_ = nullptr;
            cb();
        }
    }
}

bool Tween::Advance(float dt) {
    if (killed_) return false;
    // Checked ahead of the pause, so a paused tween also ends once its object is gone.
    if (linked_ && !link_) {
        Kill();
        return false;
    }
    if (paused_) return true;
    if (!started_ && delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // The overshoot becomes the step: with 0.1 s of delay left and a dt of 0.25, delayLeft_ is
        // -0.15 and the tween moves on to 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
        // The first advance shows the start; time past the delay moves on from there.
        GoTo(0);
        if (killed_) return false;
    }
    // Without a delay, the first advance shows position 0 and its dt is not counted.
    GoTo(started_ ? position_ + dt : 0);
    // Completion ends in a kill, so OnComplete runs before OnKill.
    if (complete_ && !killed_) Kill();
    return !killed_;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) GoTo(duration_);
    // A callback run by GoTo may have killed the tween already; returning here keeps OnKill from
    // running twice.
    if (killed_) return;
    FinishKill();
}

void Tween::FinishKill() {
    // Set first, so a Kill from inside the callback returns at once.
    killed_ = true;
    if (onKill_) {
        auto cb = std::move(onKill_);
        onKill_ = nullptr;
        cb();
    }
}

SequencePtr SequenceTween::Insert(float at, TweenPtr t) {
    if (t) {
        t->nested_ = true;
        at = std::max(0.f, at);
        // The tween's own delay is folded into its entry: at 1 with a delay of 0.5 and a duration
        // of 2, it starts at 1.5 and the sequence lasts at least 3.5. lastStart_ stays 1, so a
        // joined tween counts its own delay from there.
        entries_.push_back({at + t->delay_, t});
        lastStart_ = at;
        duration_ = std::max(duration_, at + t->delay_ + t->duration_);
    }
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

// duration_ is the latest end so far, intervals included, not the end of the last tween added.
SequencePtr SequenceTween::Append(TweenPtr t) { return Insert(duration_, std::move(t)); }

SequencePtr SequenceTween::Join(TweenPtr t) { return Insert(lastStart_, std::move(t)); }

SequencePtr SequenceTween::AppendInterval(float seconds) {
    duration_ += std::max(0.f, seconds);
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

namespace {
// A zero-length tween whose only effect is its call. GoTo marks a tween complete only after Apply,
// so if the callback completes the whole sequence, this entry is reached again; fired_ stops the
// second call.
class CallbackTween : public Tween {
public:
    explicit CallbackTween(TweenCallback cb) : Tween(0), cb_(std::move(cb)) {}

protected:
    void Apply(float, float) override {
        if (cb_ && !fired_) {
            fired_ = true;
            cb_();
        }
    }

private:
    TweenCallback cb_;
    bool fired_ = false;
};
}  // namespace

SequencePtr SequenceTween::InsertCallback(float at, TweenCallback cb) {
    return Insert(
        at, std::allocate_shared<CallbackTween>(PoolAllocator<CallbackTween>(), std::move(cb)));
}

SequencePtr SequenceTween::AppendCallback(TweenCallback cb) {
    return Insert(duration_, std::allocate_shared<CallbackTween>(PoolAllocator<CallbackTween>(),
                                                                 std::move(cb)));
}

// Maps the sequence's time to each entry's own: at 2 s, an entry placed at 1.5 is sent to 0.5. The
// loop stops if a callback kills the sequence.
void SequenceTween::Apply(float eased, float) {
    const float now = eased * duration_;
    // Entries in the order they were placed; each one starts when the sequence reaches it.
    for (size_t i = 0; i < entries_.size() && !killed_; ++i) {
        // Copied because a callback may insert into entries_ and move its storage.
        Entry e = entries_[i];
        if (e.tween->killed_ || now < e.at) continue;
        // A finished entry is not written again, so it does not overwrite a later tween of the
        // same value.
        if (e.tween->complete_) continue;
        // A tween inside a sequence is never advanced on its own, so its link is checked here:
        // a widget destroyed mid-sequence must not be written to.
        if (e.tween->linked_ && !e.tween->link_) {
            e.tween->Kill();
            continue;
        }
        e.tween->GoTo(now - e.at);
    }
}

void TweenSystem::Tweens() {
    const TimeState& time = Runtime::Current().time();
    // Tweens started by callbacks join the list and begin in this same pass.
    for (size_t i = 0; i < active_.size(); ++i) {
        // The copy keeps the tween alive, and indexing stays valid, when a callback's new tween
        // makes the list grow.
        TweenPtr t = active_[i];
        if (t->nested_) continue;
        t->Advance(t->unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
    }
    // Removal waits until the pass is over, so indices do not shift under the loop. Nested tweens
    // go too, as their sequence holds them.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const TweenPtr& t) { return t->killed_ || t->nested_; }),
                  active_.end());
}

void TweenSystem::KillAll(bool complete) {
    // Kill callbacks may add tweens, so the loop runs over a copy.
    auto all = active_;
    for (auto& t : all)
        if (!t->nested_) t->Kill(complete);
    active_.clear();
}

// Killed tweens stay listed until the next pass removes them, so the list's size would count too
// many.
int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const TweenPtr& t) { return !t->killed_ && !t->nested_; }));
}

namespace tween {

TweenSystem& System() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<TweenSystem>()) return *s;
    return rt.AddSystem<TweenSystem>();
}

namespace {
template <class T>
TweenPtr Make(TweenGetter<T> g, TweenSetter<T> s, T end, float d) {
    auto t = std::allocate_shared<ValueTween<T>>(PoolAllocator<ValueTween<T>>(), std::move(g),
                                                 std::move(s), end, d);
    // The system's list shares ownership, so the caller may drop the returned pointer and the
    // tween still runs.
    System().Add(t);
    return t;
}
}  // namespace

TweenPtr To(TweenGetter<float> g, TweenSetter<float> s, float end, float d) {
    return Make<float>(std::move(g), std::move(s), end, d);
}
TweenPtr To(TweenGetter<glm::vec2> g, TweenSetter<glm::vec2> s, glm::vec2 end, float d) {
    return Make<glm::vec2>(std::move(g), std::move(s), end, d);
}
TweenPtr To(TweenGetter<glm::vec3> g, TweenSetter<glm::vec3> s, glm::vec3 end, float d) {
    return Make<glm::vec3>(std::move(g), std::move(s), end, d);
}
TweenPtr To(TweenGetter<glm::vec4> g, TweenSetter<glm::vec4> s, glm::vec4 end, float d) {
    return Make<glm::vec4>(std::move(g), std::move(s), end, d);
}

SequencePtr Sequence() {
    auto s = std::allocate_shared<SequenceTween>(PoolAllocator<SequenceTween>());
    System().Add(s);
    return s;
}

TweenPtr Move(Transform& t, glm::vec3 to, float d) {
    // The lambdas hold a plain pointer; the link is what stops them from being called after the
    // object is destroyed.
    Transform* p = &t;
    return To([p] { return p->position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, to, d)
        ->SetLink(&t.gameObject());
}
TweenPtr LocalMove(Transform& t, glm::vec3 to, float d) {
    Transform* p = &t;
    return To([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); }, to, d)
        ->SetLink(&t.gameObject());
}
TweenPtr Scale(Transform& t, glm::vec3 to, float d) {
    Transform* p = &t;
    return To([p] { return p->localScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, to, d)
        ->SetLink(&t.gameObject());
}
TweenPtr LocalRotate(Transform& t, glm::vec3 euler, float d) {
    Transform* p = &t;
    // Euler angles are blended as numbers, so a half turn goes the way it is written.
    return To([p] { return p->localEulerAngles(); }, [p](const glm::vec3& v) { p->SetLocalEulerAngles(v); }, euler, d)
        ->SetLink(&t.gameObject());
}

void KillAll(bool complete) { System().KillAll(complete); }

}  // namespace tween

}  // namespace engine
