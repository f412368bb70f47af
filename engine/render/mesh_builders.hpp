#pragma once
// The shapes the game's art is made of. Sizes are world units; every mesh comes centred on its
// origin unless said otherwise, with normals, uvs and white vertex colours.

#include <vector>

#include "engine/render/mesh.hpp"

namespace engine::meshes {

std::shared_ptr<Mesh> Box(glm::vec3 size);
std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
// The sky around the camera: the sky shader works its gradient out per vertex, from the height of
// each, so the rings are close enough for the colour to run smoothly between them.
std::shared_ptr<Mesh> SkySphere(float radius);
// Upright along y; `capped` closes both ends.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24, bool capped = true);
// A ring lying in the xz plane (an inflatable float).
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 32,
                            int minorSegments = 16);
// A flat rectangle in the xy plane facing -z (towards a camera behind it).
std::shared_ptr<Mesh> Quad(float width, float height);
// A flat rectangle in the xz plane facing up, from z = 0 to z = length, split for bending.
std::shared_ptr<Mesh> Plane(float width, float length, int widthSegments = 1,
                            int lengthSegments = 16);

// A slide piece: a channel swept along a centre line. Across it the surface dips by `depth` at
// the middle and rises at both rims; u runs across (0..1), v along (one unit per `uvLength`).
struct StripSpec {
    std::vector<glm::vec3> path;  // centre line, at least two points
    std::vector<glm::vec3> ups;   // the channel's up per point; empty: world up
    float width = 30.f;
    float depth = 6.f;
    int acrossSegments = 12;
    float uvLength = 30.f;
};
std::shared_ptr<Mesh> CurvedStrip(const StripSpec& spec);
// Points of a straight line and of a circle, for strips.
std::vector<glm::vec3> StraightPath(glm::vec3 from, glm::vec3 to, int segments);
// A vertical circle in the yz plane starting at `start`, going forward and up around `radius`.
std::vector<glm::vec3> LoopPath(glm::vec3 start, float radius, int segments,
                                float sideShiftPerTurn = 0.f);

}  // namespace engine::meshes
