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
    // A new run of `level`: nothing of the last run's objects carries over.
    RunContext& Begin(const LevelChoice& level);

private:
    RunContext run_;
};

}  // namespace Floatwell::Core
