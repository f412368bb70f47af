/*
 * Keeps a line's points and hands them out in world space, from which the frame planner builds a
 * ribbon for each camera. Set the count before the points, as SetPosition does not grow the list.
 */
#include "engine/render/line_renderer.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/enabled_list.hpp"

namespace engine {

LineRenderer::~LineRenderer() {
    EnabledList<LineRenderer>::Remove(this);
}

void LineRenderer::OnEnable() {
    EnabledList<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    EnabledList<LineRenderer>::Remove(this);
}

// Points that still fit are kept, new ones start at the origin, and a negative count empties the
// line.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer: point " + std::to_string(index) + " is outside its " +
                     std::to_string(positionCount()) + " points");
        return;
    }
    positions_[index] = position;
}

// Out of range gives the origin, with no warning.
glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return positions_[index];
}

// Replaces what out held, so one vector can serve line after line.
void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    out.clear();
    for (const glm::vec3& p : positions_)
        out.push_back(useWorldSpace ? p : transform().TransformPoint(p));
}

}  // namespace engine
