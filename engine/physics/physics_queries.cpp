#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

namespace {
// Its presence in a runtime records that the missing physics system was reported there, so the
// warning comes once per runtime and not once per frame.
class MissingPhysicsReported : public FrameSystem {};
}  // namespace

namespace Physics {

std::span<const RaycastHit> SphereCastAll(const glm::vec3& origin, float radius,
                                          const glm::vec3& direction, float maxDistance) {
    Runtime& runtime = Runtime::Current();
    if (auto* physics = runtime.GetSystem<PhysicsSystem>()) {
        return physics->SphereCastAll(origin, radius, direction, maxDistance);
    }
    if (!runtime.GetSystem<MissingPhysicsReported>()) {
        runtime.AddSystem<MissingPhysicsReported>();
        Log::Warning("A sphere cast finds nothing: the runtime has no physics system");
    }
    return {};
}

}  // namespace Physics
}  // namespace engine
