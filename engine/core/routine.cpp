/*
 * Moves control between nested coroutines and keeps the shared RoutineState in step. Entering a
 * child points the state's leaf at it, and a child that ends points leaf back at its parent, so
 * the runtime resumes only the innermost one. Awaiters record through BeginWait what must hold
 * before that resume.
 */
#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    // The root has ended. The no-op handle gives control back to the caller of resume(), which
    // reads this flag and destroys the frame.
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

// The exception stops here and the routine goes on to its final suspend, so an awaiting parent
// resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error: a routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Error: a routine failed");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::Enter(RoutineState* state,
                                                     std::coroutine_handle<> parent) noexcept {
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state) state->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

RoutineState::~RoutineState() {
    if (root) root.destroy();
}

namespace detail {
void BeginWait(RoutineState* state, std::coroutine_handle<> leaf, WaitKind kind) {
    if (!state) return;
    state->leaf = leaf;
    state->wait = kind;
    // A wait begun in frame 10 is passed over until the frame count is 11.
    state->waitFrame = Runtime::Current().time().frameCount;
}
double GameTimeNow() { return Runtime::Current().time().time; }
double RealTimeNow() { return Runtime::Current().time().unscaledTime; }
}  // namespace detail

}  // namespace engine
