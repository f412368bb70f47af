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
    run_ = RunContext(level);
    return run_;
}

}  // namespace Floatwell::Core
