#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

namespace {
// The runtimes told that they have no physics system: the warning comes once per runtime, not
// once per frame. Runtimes come one after another (a few at once at most), so a short list.
std::vector<uint64_t> g_warned;
}  // namespace

namespace Physics {

std::span<const RaycastHit> SphereCastAll(const glm::vec3& origin, float radius,
                                          const glm::vec3& direction, float maxDistance) {
    Runtime& runtime = Runtime::Current();
    if (auto* physics = runtime.GetSystem<PhysicsSystem>()) {
        return physics->SphereCastAll(origin, radius, direction, maxDistance);
    }
    if (std::find(g_warned.begin(), g_warned.end(), runtime.id()) == g_warned.end()) {
        if (g_warned.size() >= 8) g_warned.erase(g_warned.begin());
        g_warned.push_back(runtime.id());
        Log::Warning("A sphere cast finds nothing: the runtime has no physics system");
    }
    return {};
}

}  // namespace Physics
}  // namespace engine
