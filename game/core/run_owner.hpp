#pragma once
// The one owner of the run in play, kept by the runtime itself: the app has one for its whole
// life, and every test's fresh runtime starts with a fresh one, so nothing of a run survives in
// a static. The song list begins a run when a level is chosen; the game scene's objects register
// with the run as they wake.

#include "engine/core/runtime.hpp"
#include "game/core/run_context.hpp"

namespace Floatwell::Core {

class RunOwner final : public engine::FrameSystem {
public:
    static RunOwner& Of(engine::Runtime& runtime);
    // Of the current runtime.
    static RunOwner& Current();

    // The run in play: one of level 0 until a level is chosen.
    RunContext& Run() { return run_; }
    const RunContext& Run() const { return run_; }
    // A new run of `level`.
    RunContext& Begin(const LevelChoice& level);

private:
    RunContext run_;
};

// The run in play in the current runtime: a lookup among the runtime's systems.
inline RunContext& CurrentRun() {
    return RunOwner::Current().Run();
}

// The run, looked up on first use and then kept, for the objects that reach it every frame. The
// run lasts as long as its runtime, and so does every object of that runtime.
class RunLink {
public:
    RunContext& operator()() const {
        if (!run_) run_ = &CurrentRun();
        return *run_;
    }

private:
    mutable RunContext* run_ = nullptr;
};

}  // namespace Floatwell::Core
