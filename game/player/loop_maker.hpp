#pragma once
// Designer tools that lay out the path points of the loop blocks' riders: a corkscrew along z for
// a single loop and a circle in the y-z plane drifting sideways for a vertical loop. `start` and
// `end` are the world positions of the maker's two markers; like the markers' own convention,
// the start's position is counted twice along the axis that advances. Nothing in a run calls them.

#include <glm/glm.hpp>
#include <string>
#include <vector>

struct LoopMakerSettings {
    int samples = 0;
    float radius = 0.f;
    // Offsets in world units added to the circle's y and to its second axis (x for a single loop,
    // z for a vertical one).
    float yAngle = 0.f, xAngle = 0.f;
    // Start angle in degrees.
    float Offset = 0.f;
    glm::vec3 start{0.f}, end{0.f};
};

namespace LoopMaker {
std::vector<glm::vec3> CreatePath(const LoopMakerSettings& s);
}

namespace VerticalLoopMaker {
std::vector<glm::vec3> CreatePath(const LoopMakerSettings& s);
// One log line per consecutive pair, with the running sum of the turns between their directions
// in the z-y plane; returns the lines too.
std::vector<std::string> CalculateAngleBetweenPoints(const std::vector<glm::vec3>& path);
}  // namespace VerticalLoopMaker

// The scene form of the makers: a root object "PathPapa" with one marker "Path_" + i per point.
namespace engine {
class GameObject;
}
engine::GameObject* CreatePathObjects(const std::vector<glm::vec3>& points);
