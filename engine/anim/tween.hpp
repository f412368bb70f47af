#pragma once
// Tweens: values that move from where they are to a target over a duration, with an easing
// curve; sequences that place tweens and callbacks at given times. Tweens advance once per frame
// after routines, on game time unless SetUpdate(true) puts them on real time, start with their
// first advance (where their start values are read, so a tween placed late in a sequence starts
// from what earlier tweens left), and are killed once complete.
//
//   auto s = tween::Sequence();
//   s->Insert(1.0f, tween::To(getAlpha, setAlpha, 1.f, 1.0f));
//   s->OnComplete([] { ... })->OnKill([] { ... });

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/ease.hpp"
#include "engine/core/block_pool.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/small_function.hpp"

namespace engine {

class GameObject;
class Transform;
class Tween;
class SequenceTween;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<SequenceTween>;
// Tweens and their callbacks live in the block pool: a run starts and ends them at any moment.
using TweenCallback = SmallFunction<void()>;
template <class T>
using TweenGetter = SmallFunction<T()>;
template <class T>
using TweenSetter = SmallFunction<void(const T&)>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // True: advance on real time, so a paused game does not stop it.
    TweenPtr SetUpdate(bool unscaled);
    // Killed when this object is destroyed.
    TweenPtr SetLink(GameObject* object);
    TweenPtr OnStart(TweenCallback cb);
    TweenPtr OnComplete(TweenCallback cb);
    TweenPtr OnKill(TweenCallback cb);

    // Stops the tween; with `complete`, jumps to its end first (and runs OnComplete).
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsComplete() const { return complete_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    float Duration() const { return duration_; }
    float Elapsed() const { return position_; }
    Ease GetEase() const { return ease_; }

protected:
    friend class SequenceTween;
    friend class TweenSystem;
    // Reads the start values; called on the first advance.
    virtual void Startup() {}
    // Shows the tween at `eased` (0..1 after the curve) given the raw progress `t`.
    virtual void Apply(float eased, float t) = 0;
    // Moves to `position` seconds (0..duration), starting and completing as it passes.
    void GoTo(float position);
    // Advances by dt, delay included. Returns false once the tween is over.
    bool Advance(float dt);
    void FinishKill();

    float duration_;
    float delay_ = 0;
    float delayLeft_ = 0;
    bool delaySet_ = false;
    float position_ = 0;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
    bool linked_ = false;
    Ref<GameObject> link_;
    TweenCallback onStart_, onComplete_, onKill_;
};

template <class T>
class ValueTween : public Tween {
public:
    ValueTween(TweenGetter<T> getter, TweenSetter<T> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

protected:
    void Startup() override { start_ = getter_(); }
    void Apply(float eased, float) override { setter_(start_ + (end_ - start_) * eased); }

private:
    TweenGetter<T> getter_;
    TweenSetter<T> setter_;
    T start_{};
    T end_;
};

class SequenceTween : public Tween {
public:
    SequenceTween() : Tween(0) { ease_ = Ease::Linear; }
    // Places `t` to start `at` seconds after the sequence starts.
    SequencePtr Insert(float at, TweenPtr t);
    SequencePtr Append(TweenPtr t);
    // Starts together with the last tween added.
    SequencePtr Join(TweenPtr t);
    SequencePtr AppendInterval(float seconds);
    SequencePtr InsertCallback(float at, TweenCallback cb);
    SequencePtr AppendCallback(TweenCallback cb);

protected:
    void Apply(float eased, float t) override;

private:
    struct Entry {
        float at;
        TweenPtr tween;
    };
    std::vector<Entry, PoolAllocator<Entry>> entries_;
    float lastStart_ = 0;
};

// Advances every tween of the runtime; added on first use.
class TweenSystem : public FrameSystem {
public:
    // Room for the tweens of a busy screen, so the list does not grow in the middle of a run.
    TweenSystem() { active_.reserve(128); }
    void Tweens() override;
    void Add(TweenPtr t) { active_.push_back(std::move(t)); }
    void KillAll(bool complete);
    int ActiveCount() const;

private:
    std::vector<TweenPtr> active_;
};

namespace tween {
TweenSystem& System();
// Starts a tween of a value read through `getter` and written through `setter`.
TweenPtr To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration);
TweenPtr To(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter, glm::vec2 end,
            float duration);
TweenPtr To(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 end,
            float duration);
TweenPtr To(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, glm::vec4 end,
            float duration);
SequencePtr Sequence();
// Transform helpers; each is linked to the transform's object.
TweenPtr Move(Transform& t, glm::vec3 to, float duration);
TweenPtr LocalMove(Transform& t, glm::vec3 to, float duration);
TweenPtr Scale(Transform& t, glm::vec3 to, float duration);
TweenPtr LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
void KillAll(bool complete = false);
}  // namespace tween

}  // namespace engine
