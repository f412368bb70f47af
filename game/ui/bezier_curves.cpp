/*
 * Samples a cubic curve into a list of points once, then moves an object along that list with a
 * tween. Init must run before FollowPath, which reads only the stored points, so moving a control
 * point later has no effect until the curve is sampled again.
 */
#include "game/ui/bezier_curves.hpp"

#include <algorithm>
#include <cmath>

#include "game/scenes/short_tween.hpp"

void BezierCurves::Init() {
    SetAnchorPoints();
    CreateCatmullRomCurve(controlPointsAmount);
}

void BezierCurves::SetAnchorPoints() {
    if (controlPoints[0] && startAnchor)
        controlPoints[0]->transform().SetPosition(startAnchor->transform().position());
    if (controlPoints[3] && endAnchor)
        controlPoints[3]->transform().SetPosition(endAnchor->transform().position());
}

// Blends neighbouring points until one is left. For x values 0, 0, 10, 10 at t 0.5: first 0, 5,
// 10, then 2.5, 7.5, then 5.
glm::vec3 BezierCurves::Point(const std::array<glm::vec3, 4>& p, float t) {
    const glm::vec3 a = glm::mix(p[0], p[1], t), b = glm::mix(p[1], p[2], t),
                    c = glm::mix(p[2], p[3], t);
    const glm::vec3 d = glm::mix(a, b, t), e = glm::mix(b, c, t);
    return glm::mix(d, e, t);
}

void BezierCurves::CreateCatmullRomCurve(int _controlPoints) {
    positions.clear();
    std::array<glm::vec3, 4> p{};
    for (size_t i = 0; i < p.size(); ++i)
        if (controlPoints[i]) p[i] = controlPoints[i]->transform().position();
    // One sample would leave the parameter undefined; such curves are not authored.
    const float last = static_cast<float>(std::max(1, _controlPoints - 1));
    positions.reserve(static_cast<size_t>(std::max(0, _controlPoints)));
    // Five samples take t 0, 0.25, 0.5, 0.75 and 1. A missing control point counts as the origin.
    for (int i = 0; i < _controlPoints; ++i)
        positions.push_back(Point(p, std::clamp(i / last, 0.f, 1.f)));
}

glm::vec3 BezierCurves::Sample(const std::vector<glm::vec3>& samples, float v) {
    if (samples.empty()) return glm::vec3(0);
    const float f = static_cast<float>(samples.size() - 1) * std::clamp(v, 0.f, 1.f);
    const auto a = static_cast<size_t>(std::floor(f)), b = static_cast<size_t>(std::ceil(f));
    // Five samples at v 0.6 give f 2.4, so 0.4 of the way from sample 2 to 3. On an exact sample
    // both indices match, and the check avoids dividing by zero.
    const float u = a == b ? 0.f : (f - static_cast<float>(a)) / static_cast<float>(b - a);
    return glm::mix(samples[a], samples[b], u);
}

engine::RoutineHandle BezierCurves::FollowPath(float _time, std::function<void()> _onStart,
                                               std::function<void()> _onSuccess) {
    if (objectToMove && startAnchor)
        objectToMove->transform().SetPosition(startAnchor->transform().position());
    if (_onStart) _onStart();
    engine::Ref<BezierCurves> self = this;
    return StartRoutine(
        Floatwell::Utils::ShortTween::Play(_time, [self, done = std::move(_onSuccess)](float v) {
            // The tween may outlive this component; then neither the move nor the success callback
            // happens.
            if (!self) return;
            if (self->objectToMove && !self->positions.empty())
                self->objectToMove->transform().SetPosition(Sample(self->positions, v));
            if (v >= 1.f && done) done();
        }));
}
