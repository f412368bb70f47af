/*
 * Keeps a list of recent positions, oldest first, that grows at the back as the object moves and
 * is trimmed by age, while the enabled list tracks which trails are on.
 */
#include "engine/render/trail_renderer.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/enabled_list.hpp"

namespace engine {

TrailRenderer::~TrailRenderer() {
    EnabledList<TrailRenderer>::Remove(this);
}

void TrailRenderer::Awake() {
    points_.reserve(128);
}

void TrailRenderer::OnEnable() {
    EnabledList<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() {
    EnabledList<TrailRenderer>::Remove(this);
    // Otherwise the ribbon would join the old place to the new one when enabled again.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    float dt = Runtime::Current().time().deltaTime;
    for (Point& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    // Points already dropped still age and expire after emitting stops.
    if (!emitting) return;
    glm::vec3 here = transform().position();
    if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance) {
        // At 256 points the oldest, at the front, makes room.
        if (points_.size() >= 256) points_.erase(points_.begin());
        points_.push_back({here, 0.f});
    } else {
        points_.back().position = here;
    }
}

}  // namespace engine
