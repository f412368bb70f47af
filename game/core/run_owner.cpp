#include "game/core/run_owner.hpp"

namespace Floatwell::Core {

RunOwner& RunOwner::Of(engine::Runtime& runtime) {
    if (auto* owner = runtime.GetSystem<RunOwner>()) return *owner;
    return runtime.AddSystem<RunOwner>();
}

RunOwner& RunOwner::Current() {
    return Of(engine::Runtime::Current());
}

RunContext& RunOwner::Begin(const LevelChoice& level) {
    // The game scene's objects stay registered: a choice made while they live changes only the
    // level, and they empty their own references as they go.
    run_.choice = level;
    return run_;
}

}  // namespace Floatwell::Core
