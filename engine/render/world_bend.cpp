/*
 * Copies its own bend into the current render settings while enabled; a bend set while disabled is
 * kept and applied by the next OnEnable.
 */
#include "engine/render/world_bend.hpp"

#include "engine/render/render_settings.hpp"

namespace engine {

void WorldBendController::SetBend(glm::vec3 bend) {
    bend_ = bend;
    if (isActiveAndEnabled()) RenderSettings::Current().worldBend = bend_;
}

void WorldBendController::OnEnable() {
    RenderSettings::Current().worldBend = bend_;
}

void WorldBendController::OnDisable() {
    RenderSettings::Current().worldBend = glm::vec3(0.f);
}

}  // namespace engine
