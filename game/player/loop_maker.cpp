/*
 * Computes loop paths as lists of points and can turn such a list into marker objects. Both path
 * makers share one sampler, which supplies the progress and angle of each sample while the maker's
 * own function places it. The angle report takes a finished path and only reads it.
 */
#include "game/player/loop_maker.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace {

struct Sample {
    float t, angle;  // angle in radians: Offset - 360 t
};

// Progress stops one sample short of 1, so the closing point is not produced: 4 samples with
// Offset 0 give t = 0, 0.25, 0.5, 0.75 and angles 0, -90, -180, -270 degrees. A count of zero or
// less gives an empty path.
template <class F>
std::vector<glm::vec3> Sampled(const LoopMakerSettings& s, F&& point) {
    std::vector<glm::vec3> out;
    if (s.samples <= 0) return out;
    out.reserve(static_cast<size_t>(s.samples));
    for (int i = 0; i < s.samples; ++i) {
        const float t = static_cast<float>(i) / s.samples;
        out.push_back(point(Sample{t, glm::radians(s.Offset - 360.f * t)}));
    }
    return out;
}

std::string Vec(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace

std::vector<glm::vec3> LoopMaker::CreatePath(const LoopMakerSettings& s) {
    return Sampled(s, [&](Sample k) {
        // With start.z 10 and end.z 30, the sample at t = 0.5 lands at z = 20 + 10 = 30.
        return glm::vec3(s.radius * std::cos(k.angle) + s.xAngle + s.start.x,
                         s.radius * std::sin(k.angle) + s.yAngle + s.start.y,
                         glm::mix(s.start.z, s.end.z, k.t) + s.start.z);
    });
}

std::vector<glm::vec3> VerticalLoopMaker::CreatePath(const LoopMakerSettings& s) {
    return Sampled(s, [&](Sample k) {
        return glm::vec3(glm::mix(s.start.x, s.end.x, k.t) + s.start.x,
                         s.radius * std::sin(k.angle) + s.yAngle + s.start.y,
                         s.radius * std::cos(k.angle) + s.xAngle + s.start.z);
    });
}

std::vector<std::string> VerticalLoopMaker::CalculateAngleBetweenPoints(
    const std::vector<glm::vec3>& path) {
    std::vector<std::string> lines;
    // Starting from 0 measures the first direction against +z: a first leg straight up is 90
    // degrees and makes the sum -90.
    float sum = 0.f, previous = 0.f;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty path.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec2 d{path[i + 1].z - path[i].z, path[i + 1].y - path[i].y};
        // Coinciding points keep a zero direction, which atan2 reports as angle 0.
        if (glm::length(d) > 0.f) d = glm::normalize(d);
        float a = glm::degrees(std::atan2(d.y, d.x));
        if (a < 0.f) a += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360, which belongs at 0.
        if (a >= 360.f) a -= 360.f;
        sum -= std::abs(previous - a);
        previous = a;
        lines.push_back(fmt::format(
            "Angle between pos[{0}]={1} y pos[{2}] = {3} is {4}. Direction is {5}", i, Vec(path[i]),
            i + 1, Vec(path[i + 1]), sum, fmt::format("({:.2f}, {:.2f})", d.x, d.y)));
        engine::Log::Info(lines.back());
    }
    return lines;
}

// An empty list still creates and returns the parent, with no markers under it.
engine::GameObject* CreatePathObjects(const std::vector<glm::vec3>& points) {
    engine::GameObject* papa = engine::GameObject::Create("PathPapa");
    for (size_t i = 0; i < points.size(); ++i)
        engine::GameObject::Create(fmt::format("Path_{}", i), papa)
            ->transform()
            .SetPosition(points[i]);
    return papa;
}
