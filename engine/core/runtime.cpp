/*
 * Drives the game frame by frame and delivers the components' callbacks. A component goes from
 * attached to awoken, enabled and started; flags on it record how far it has come, and the
 * enabled_ and awaitingStart_ walks hold those the frame has to visit. Because callbacks can
 * create or destroy objects, requested destruction is queued and carried out near the end of
 * Frame. Routines resume after Update through a shared state that owns the coroutine frame. The
 * Application and Input helpers act on the current runtime, which must exist.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/open_url.hpp"

namespace engine {

namespace {
// Top of a chain of runtimes: each one remembers its predecessor and puts it back when destroyed,
// so nested runtimes must go in the reverse order of their creation.
Runtime* g_current = nullptr;

bool Runnable(const Component* c) {
    return RunnableComponent(c);
}
}  // namespace

bool RunnableComponent(const Component* c) {
    // Asked again before each call in a walk, since an earlier callback of the same walk may have
    // disabled this component or asked for its destruction.
    return c && c->started_ && c->isActiveAndEnabled() && !c->IsDestroyRequested() &&
           !c->gameObject().IsDestroyRequested();
}

namespace {

// Visits a parent before its children, so children that f adds to the object it is given are
// visited as well.
template <class F>
void ForEachInTree(GameObject* o, F&& f) {
    f(o);
    // Children may be added by callbacks; index so growth is safe.
    for (size_t i = 0; i < o->children().size(); ++i) ForEachInTree(o->children()[i].get(), f);
}
}  // namespace

Runtime::Runtime() : scenes_(std::make_unique<SceneManager>()) {
    static uint64_t lastId = 0;
    id_ = ++lastId;
    previous_ = g_current;
    g_current = this;
    urlOpener = [](const std::string& url) { return OpenUrlWithDesktop(url); };
    // Room for a busy frame's routines and destructions, so a run does not grow these lists.
    routines_.reserve(128);
    destroyObjects_.reserve(64);
}

void Runtime::SetHaptics(std::unique_ptr<Haptics> haptics) {
    // haptics() dereferences the pointer unchecked, so it must never become null.
    haptics_ = haptics ? std::move(haptics) : std::make_unique<LoggedHaptics>();
}

Runtime::~Runtime() {
    // Routines first: their frames refer to components that are about to go.
    for (auto& st : routines_) st->stopped = true;
    routines_.clear();
    scenes_->UnloadAllImmediately();
    // Systems and the current pointer are still in place here, so OnDisable and OnDestroy
    // callbacks can use them.
    FlushDestroys();
    systems_.clear();
    scenes_.reset();
    g_current = previous_;
}

Runtime& Runtime::Current() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no runtime exists; create an engine::Runtime first\n");
        std::abort();
    }
    return *g_current;
}

bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

// --- lifecycle -------------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component* c) {
    c->registered_ = true;
    // Counts up and is never reused, so it gives creation order even after other components have
    // gone.
    c->order_ = ++componentsTaken_;
    components_.push_back(c);
    if (buildDepth_ > 0) {
        pendingBuild_.push_back(c);
        return;
    }
    if (c->gameObject_->activeInHierarchy()) Wake(c);
}

void Runtime::Wake(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so that an Awake which activates its own object does not run a second
    // time.
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component or asked for its destruction, so both are checked only
    // now.
    if (c->isActiveAndEnabled() && !c->destroyRequested_) CallEnable(c);
}

// Pairs with CallDisable: enabledCalled_ makes OnEnable and OnDisable alternate. Flag and lists
// change before the callback, so a component that disables itself inside OnEnable is taken out
// again correctly.
void Runtime::CallEnable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    enabled_.Add(c);
    if (!c->started_) awaitingStart_.Add(c);
    c->OnEnable();
}

void Runtime::CallDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    enabled_.Remove(c);
    // Its Start waits for it to be enabled again.
    awaitingStart_.Remove(c);
    c->OnDisable();
}

void Runtime::BeginBuild() {
    ++buildDepth_;
}

void Runtime::EndBuild() {
    assert(buildDepth_ > 0);
    // Builds nest, and only the outermost end wakes anything: with depth 2 the first call returns
    // at 1 and the second goes on at 0.
    if (--buildDepth_ > 0) return;
    // Awake for every part of the build in creation order; a part that awakes may build more.
    for (size_t i = 0; i < pendingBuild_.size(); ++i) {
        // The depth is already 0, so a component attached by an Awake wakes at once. If an Awake
        // opens and closes a build of its own, that inner call runs through the list and clears
        // it, which ends this loop too; Wake ignores those already awoken.
        Component* c = pendingBuild_[i];
        if (c->registered_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy()) Wake(c);
    }
    pendingBuild_.clear();
}

void Runtime::OnActivated(GameObject* root) {
    ForEachInTree(root, [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (!c->awoken_) {
                // During a build the component is left for EndBuild, which wakes it once all parts
                // exist.
                if (buildDepth_ == 0) Wake(c);
            } else if (c->isActiveAndEnabled()) {
                CallEnable(c);
            }
        }
    });
}

void Runtime::OnDeactivated(GameObject* root) {
    ForEachInTree(root, [&](GameObject* o) {
        for (auto& c : o->components()) {
            // Routines stop with the object, even those of a disabled component. Disabling just
            // the component, as in OnComponentEnabledChanged, does not stop them.
            StopRoutinesOf(c.get());
            CallDisable(c.get());
        }
    });
}

void Runtime::OnComponentEnabledChanged(Component* c) {
    if (!c->awoken_) return;
    if (c->isActiveAndEnabled()) {
        CallEnable(c);
    } else {
        CallDisable(c);
    }
}

void Runtime::RequestDestroy(GameObject* o) {
    if (o->destroyRequested_) return;
    // The whole tree stops taking part in the frame at once; it goes at the end of the frame.
    ForEachInTree(o, [](GameObject* g) { g->destroyRequested_ = true; });
    destroyObjects_.push_back(o);
}

void Runtime::RequestDestroy(Component* c) {
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
    destroyComponents_.push_back(c);
}

void Runtime::TearDown(Component* c) {
    if (!c->registered_) return;
    StopRoutinesOf(c);
    CallDisable(c);
    // A component that never awoke gets no OnDestroy, just as it got no OnEnable.
    if (c->awoken_) c->OnDestroy();
    c->registered_ = false;
    auto it = std::find(components_.begin(), components_.end(), c);
    // The slot is emptied, not erased, so loops that index components_ keep their place. Tearing
    // down B in [A, B, C] leaves [A, null, C] until CompactComponents makes it [A, C].
    if (it != components_.end()) *it = nullptr;
    componentsDirty_ = true;
}

void Runtime::TearDown(GameObject* o) {
    // Disable the whole tree first, then tell every part it is going, parents before children.
    ForEachInTree(o, [&](GameObject* g) {
        // DestroyNow can arrive without a request, so the mark is set here too; it keeps the tree
        // out of the frame's walks.
        g->destroyRequested_ = true;
        for (auto& c : g->components()) {
            StopRoutinesOf(c.get());
            CallDisable(c.get());
        }
    });
    ForEachInTree(o, [&](GameObject* g) {
        for (auto& c : g->components()) TearDown(c.get());
    });
}

void Runtime::DestroyNow(GameObject* o) {
    TearDown(o);
    // Holds the tree alive while the queues are filtered, because inTree follows parent links and
    // reads the objects of queued components.
    auto owned = o->DetachFromOwner();
    // Requests still queued for this tree are dropped with it.
    auto inTree = [&](GameObject* g) {
        for (GameObject* p = g; p; p = p->parent())
            if (p == o) return true;
        return false;
    };
    destroyObjects_.erase(std::remove_if(destroyObjects_.begin(), destroyObjects_.end(), inTree),
                          destroyObjects_.end());
    destroyComponents_.erase(std::remove_if(destroyComponents_.begin(), destroyComponents_.end(),
                                            [&](Component* c) { return inTree(&c->gameObject()); }),
                             destroyComponents_.end());
    owned.reset();
}

void Runtime::FlushDestroys() {
    // OnDisable and OnDestroy may ask for more destruction, so this repeats until both queues are
    // empty, taking components before objects.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        if (!destroyComponents_.empty()) {
            Component* c = destroyComponents_.front();
            destroyComponents_.erase(destroyComponents_.begin());
            TearDown(c);
            auto& list = c->gameObject_->components_;
            // Searched only after TearDown, as its callbacks may have changed the object's list.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            continue;
        }
        GameObject* o = destroyObjects_.front();
        // Takes o off the queue itself, along with requests for its children; without that this
        // loop would not end.
        DestroyNow(o);
    }
    CompactComponents();
}

void Runtime::CompactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    componentsDirty_ = false;
}

// --- routines --------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // On this path the parameter still owns the coroutine, which is destroyed without having run,
    // and the caller gets a handle that reads as done.
    if (!owner || !owner->HasGameObject() || !owner->gameObject().activeInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive object" +
                     (owner && owner->HasGameObject() ? " (" + owner->gameObject().name() + ")"
                                                      : std::string()));
        return {};
    }
    auto st = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    // Ownership of the frame passes to the state. The promise can therefore keep a plain pointer
    // back to it.
    st->root = routine.Release();
    st->root.promise().state = st.get();
    st->leaf = st->root;
    st->owner = owner;
    owner->startedRoutines_ = true;
    // Listed before the first resume, so a stop of the owner's routines during that run finds it.
    // One that ends in that run stays listed until RunRoutines clears it out, and its handle
    // already reads as done.
    routines_.push_back(st);
    RoutineHandle handle{st};
    Resume(st);
    return handle;
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& st) {
    st->wait = WaitKind::None;
    st->running = true;
    st->leaf.resume();
    // Must be cleared before KillRoutine, which otherwise only marks the routine and leaves its
    // frame in place.
    st->running = false;
    if (st->finished || st->stopped) KillRoutine(*st);
}

void Runtime::KillRoutine(RoutineState& st) {
    if (st.running) {
        // It is on the stack right now; its frame goes once it next suspends.
        st.stopped = true;
        return;
    }
    st.stopped = st.stopped || !st.finished;
    st.predicate = nullptr;
    if (st.root) {
        // Emptied before the destroy, so a stop triggered by a local's destructor finds no frame
        // to destroy twice.
        auto root = std::exchange(st.root, {});
        root.destroy();
    }
    st.owner = nullptr;
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
    if (auto st = handle.Lock()) {
        if (!st->finished) st->stopped = true;
        KillRoutine(*st);
    }
}

void Runtime::StopRoutinesOf(Component* owner) {
    // Spares components that never started a routine the search through the whole list.
    if (!owner->startedRoutines_) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& st = *routines_[i];
        if (st.owner == owner && !st.finished) {
            // Held while its frame goes: what that frame destroys may start routines of others.
            const std::shared_ptr<RoutineState> keep = routines_[i];
            st.stopped = true;
            KillRoutine(st);
        }
    }
}

int Runtime::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                          [](auto& s) { return !s->finished && !s->stopped; }));
}

void Runtime::RunRoutines() {
    const uint64_t frame = time_.frameCount;
    // Newest first: a routine started by another resumes before its starter in each frame, so a
    // progress display sees the count its starter has just moved on.
    const size_t count = routines_.size();
    // Routines started during the walk are appended beyond count and wait for a later frame.
    // Nothing is erased until the walk is over, so the indices hold.
    for (size_t i = count; i-- > 0;) {
        // A copy, because a resumed routine may start another and make routines_ reallocate.
        auto st = routines_[i];
        if (st->finished || st->stopped || !st->root) continue;
        // Keeps a wait begun earlier in this frame, say in Update, from ending in the same frame.
        if (st->waitFrame >= frame) continue;
        bool ready = false;
        switch (st->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameTime:
                ready = time_.time >= st->waitUntilTime;
                break;
            case WaitKind::RealTime:
                ready = time_.unscaledTime >= st->waitUntilTime;
                break;
            case WaitKind::Until:
                ready = !st->predicate || st->predicate();
                break;
            case WaitKind::Routine:
                ready = st->awaited.IsDone();
                break;
        }
        if (ready && !st->stopped) {
            st->predicate = nullptr;
            Resume(st);
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& s) { return s->finished || (s->stopped && !s->root); }),
                    routines_.end());
}

// --- the frame -------------------------------------------------------------------------------

void Runtime::RunStarts() {
    // Components enabled by a Start start in the same pass, before anyone's first Update: those
    // made after the one starting in this walk, earlier ones in the next.
    bool started = true;
    // Components marked for destruction stay listed, so an empty list cannot be the only way out;
    // a pass that starts nobody ends the loop.
    while (started && !awaitingStart_.empty()) {
        started = false;
        awaitingStart_.Walk([&](Component* c) {
            // One whose destruction is asked for never starts; it goes at the end of the frame.
            if (c->destroyRequested_) return;
            awaitingStart_.Remove(c);
            // Set before Start, so a Start that disables and re-enables its component does not
            // queue it again.
            c->started_ = true;
            started = true;
            c->Start();
        });
    }
}

void Runtime::Frame(float realDelta) {
    // Comes first, so that waits begun in the previous frame count as old when routines run.
    ++time_.frameCount;
    input_.BeginFrame();
    EachSystem([](FrameSystem& s) { s.AfterInput(); });

    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // Only game time is capped and scaled. With a maximum of 0.1 and scale 1, a real delta of 0.5
    // moves time by 0.1 but unscaledTime by 0.5.
    time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02, a delta of 0.05 gives two steps and carries about 0.01 into the
    // next frame.
    while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        enabled_.Walk([](Component* c) {
            if (Runnable(c)) c->FixedUpdate();
        });
        EachSystem([](FrameSystem& s) { s.FixedStep(); });
    }
    // At the limit of eight steps the remaining time is dropped, so one slow frame does not burden
    // those after it.
    if (steps == 8) fixedAccumulator_ = 0;

    // Runs once per frame, so a component created in Update gets its Start in the next frame and
    // no LateUpdate before that.
    RunStarts();
    enabled_.Walk([](Component* c) {
        if (Runnable(c)) c->Update();
    });
    RunRoutines();
    EachSystem([](FrameSystem& s) { s.AfterRoutines(); });
    EachSystem([](FrameSystem& s) { s.Tweens(); });
    enabled_.Walk([](Component* c) {
        if (Runnable(c)) c->LateUpdate();
    });
    EachSystem([](FrameSystem& s) { s.AfterLateUpdate(); });
    scenes_->Step();
    EachSystem([](FrameSystem& s) { s.Render(); });
    // Objects whose destruction was requested are marked but still exist through LateUpdate and
    // Render.
    FlushDestroys();
    EachSystem([](FrameSystem& s) { s.EndFrame(); });
}

void Runtime::SetApplicationPaused(bool paused) {
    applicationPaused_ = paused;
    // Goes through components_ rather than enabled_, so awoken components that are now disabled
    // hear of it too. Indexing allows for additions by a callback, and torn-down slots are null.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationPause(paused);
}

void Runtime::SetApplicationFocus(bool focused) {
    applicationFocused_ = focused;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationFocus(focused);
}

// --- app-facing helpers ----------------------------------------------------------------------

namespace Application {
const std::string& version() {
    return Runtime::Current().app().version;
}
int screenWidth() {
    return Runtime::Current().app().screenWidth;
}
int screenHeight() {
    return Runtime::Current().app().screenHeight;
}
SafeArea safeArea() {
    return Runtime::Current().app().safeArea;
}
void SetTargetFrameRate(int fps) {
    Runtime::Current().app().targetFrameRate = fps;
}
int targetFrameRate() {
    return Runtime::Current().app().targetFrameRate;
}
bool OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening a link that is not a web address: " + url);
        return false;
    }
    auto& opener = Runtime::Current().urlOpener;
    // An empty opener counts as a failure to open, not an error.
    return opener ? opener(url) : false;
}
}  // namespace Application

namespace Input {
InputState& State() {
    return Runtime::Current().input();
}
void SetMultiTouchEnabled(bool enabled) {
    State().multiTouchEnabled = enabled;
}
bool multiTouchEnabled() {
    return State().multiTouchEnabled;
}
}  // namespace Input

}  // namespace engine
