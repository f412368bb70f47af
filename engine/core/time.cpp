/*
 * Answers each clock query from the current runtime's TimeState, so no time is stored here and a
 * current runtime must exist.
 */
#include "engine/core/time.hpp"

#include "engine/core/runtime.hpp"

namespace engine::Time {

namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
// Narrowed to float, which gets coarser as time grows; timeAsDouble keeps full precision.
float time() { return static_cast<float>(T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
double timeAsDouble() { return T().time; }
double unscaledTimeAsDouble() { return T().unscaledTime; }
float timeScale() { return T().timeScale; }
void SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
uint64_t frameCount() { return T().frameCount; }

}  // namespace engine::Time
