#pragma once
// Routines: resumable game logic written as C++20 coroutines. A routine is owned by a component,
// runs at once up to its first wait when started, then is resumed once per frame (after Update)
// when its wait is over:
//
//   co_await NextFrame{};          the next frame
//   co_await Seconds{t};           t seconds of game time (scaled; frozen at time scale 0)
//   co_await RealSeconds{t};       t seconds of real time
//   co_await Until{[&]{...}};      until the condition holds (checked at once, then every frame)
//   co_await SomeRoutine(...);     run another routine to its end, inside this one
//   co_await Wait{handle};         until a separately started routine has ended
//
// Every wait but Until lasts at least until the next frame. In a frame, routines resume newest
// first. A routine stops when its owner's
// object is deactivated or destroyed, or when it is stopped; a stopped routine's frame is
// destroyed, so its locals are cleaned up as usual.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/block_pool.hpp"

namespace engine {

class Component;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: routines start and end all through a run.
        static void* operator new(std::size_t size) { return block_pool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            block_pool::Release(frame, size);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            return Enter(parent.promise().state, parent);
        }
        void await_resume() const noexcept {}
        std::coroutine_handle<> Enter(RoutineState* state, std::coroutine_handle<> parent) noexcept;
    };
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started routine, as its owner knows it. Reads as done once the routine has ended or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Routine };

struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double waitUntilTime = 0;
    std::function<bool()> predicate;
    RoutineHandle awaited;
    uint64_t waitFrame = 0;  // frame in which the current wait began
    bool finished = false;
    bool stopped = false;
    bool running = false;  // inside resume right now; a stop then waits for the next suspension
    ~RoutineState();
};

namespace detail {
// The wait of the routine that is running right now; set by the awaiters below.
void BeginWait(RoutineState* state, std::coroutine_handle<> leaf, WaitKind kind);
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::BeginWait(h.promise().state, h, WaitKind::NextFrame);
    }
};

struct Seconds : WaitBase {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        RoutineState* st = h.promise().state;
        detail::BeginWait(st, h, WaitKind::GameTime);
        st->waitUntilTime = detail::GameTimeNow() + seconds;
    }
};

struct RealSeconds : WaitBase {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        RoutineState* st = h.promise().state;
        detail::BeginWait(st, h, WaitKind::RealTime);
        st->waitUntilTime = detail::RealTimeNow() + seconds;
    }
};

// GCC 12 destroys twice a temporary in a co_await expression that is a lambda capturing
// something with a destructor by copy, or an aggregate holding one. Until therefore takes only
// conditions that are trivial to destroy (capture frame locals by reference, or Refs and
// pointers by copy); a condition made earlier can be passed as a named std::function.
struct Until {
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, std::function<bool()>>>>
    explicit Until(F f) : predicate(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture by reference (or Refs and pointers by copy): see the note above Until");
    }
    explicit Until(const std::function<bool()>& p) : predicate(p) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineState* st = h.promise().state;
        detail::BeginWait(st, h, WaitKind::Until);
        st->predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

struct Wait {
    explicit Wait(RoutineHandle h) : handle(std::move(h)) {}
    RoutineHandle handle;
    bool await_ready() const { return handle.IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineState* st = h.promise().state;
        detail::BeginWait(st, h, WaitKind::Routine);
        st->awaited = handle;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
