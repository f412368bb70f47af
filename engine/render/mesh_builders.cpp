/*
 * Generates the basic shapes and swept strips as ready-to-draw meshes. A builder pushes vertices
 * with exact analytic normals, joins them by index without caring about winding, and hands the
 * mesh to Finish, which turns the triangles to match those normals. Curved shapes are grids whose
 * first and last columns share positions but not uvs, so textures wrap without a smeared seam.
 * StraightPath and LoopPath produce centre lines that CurvedStrip can sweep its channel along.
 */
#include "engine/render/mesh_builders.hpp"

#include <algorithm>
#include <cmath>

namespace engine::meshes {

namespace {
constexpr float kTau = 6.28318530718f;

// Pushes to all four attribute arrays together, so they stay equally long; Orient does nothing
// when normals and positions differ in count.
uint32_t Vertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(glm::vec4(1));
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void QuadIndices(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rows of (columns + 1) vertices joined into quads.
void GridIndices(Mesh& m, uint32_t first, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Expects (rows + 1) * (columns + 1) vertices stored row by row from `first`. With 3
            // columns a row holds 4 vertices, so row 1, column 2 from first = 0 joins 6, 7, 11 and
            // 10.
            uint32_t a = first + r * (columns + 1) + c;
            uint32_t b = a + 1;
            uint32_t d = a + columns + 1;
            QuadIndices(m, a, b, d + 1, d);
        }
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    // Has to run after the last index is added, because triangles added later would keep whatever
    // winding they were given.
    m->Orient();
    m->RecalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Box(glm::vec3 size) {
    auto m = std::make_shared<Mesh>("box");
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 a = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // a x b equals n, so for positive sizes the corner order below winds every face the wrong
        // way round and Orient flips it.
        glm::vec3 b = glm::cross(n, a);
        uint32_t first = static_cast<uint32_t>(m->positions.size());
        for (int k = 0; k < 4; ++k) {
            // k walks around the face's edge: (-,-), (+,-), (+,+), (-,+). Corners taken in another
            // order would make the two triangles overlap instead of forming a rectangle.
            float sa = (k == 1 || k == 2) ? 1.f : -1.f;
            float sb = (k >= 2) ? 1.f : -1.f;
            glm::vec3 p = (n + a * sa + b * sb) * h;
            // Corners are not shared between faces, since each face needs its own flat normal: 24
            // vertices in all.
            Vertex(*m, p, n, {(sa + 1) * 0.5f, (sb + 1) * 0.5f});
        }
        QuadIndices(*m, first, first + 1, first + 2, first + 3);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("sphere");
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        // Half a turn from pole to pole: v = 0 is the bottom at y = -radius, v = 1 the top.
        float phi = v * kTau * 0.5f;
        // One column more than there are segments: the last repeats the first one's positions with
        // u = 1 instead of 0. The default 24 by 16 sphere therefore has 25 * 17 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * kTau;
            glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi),
                        std::sin(phi) * std::sin(theta)};
            Vertex(*m, n * radius, n, {u, v});
        }
    }
    GridIndices(*m, 0, rings, segments);
    return Finish(m);
}

// The triangles face outward as on any sphere here, so a camera inside it looks at their back
// faces.
std::shared_ptr<Mesh> SkySphere(float radius) {
    // 3.75 degrees a ring: the gradient's curve departs from a straight line between two rings by
    // well under one step of an 8-bit colour.
    return Sphere(radius, 24, 48);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool capped) {
    auto m = std::make_shared<Mesh>("cylinder");
    segments = std::max(3, segments);
    float h = height * 0.5f;
    for (int row = 0; row < 2; ++row) {
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            glm::vec3 n{std::cos(u * kTau), 0, std::sin(u * kTau)};
            Vertex(*m, n * radius + glm::vec3(0, row ? h : -h, 0), n, {u, static_cast<float>(row)});
        }
    }
    GridIndices(*m, 0, 1, segments);
    if (capped) {
        for (int side = 0; side < 2; ++side) {
            float y = side ? h : -h;
            glm::vec3 n{0, side ? 1.f : -1.f, 0};
            // The caps get vertices of their own, because the rim needs a normal along y here and
            // a sideways one on the wall. Both fans are indexed in the same direction; Orient then
            // flips the bottom one.
            uint32_t centre = Vertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
            uint32_t first = static_cast<uint32_t>(m->positions.size());
            for (int s = 0; s <= segments; ++s) {
                float a = static_cast<float>(s) / segments * kTau;
                Vertex(*m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                       {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (int s = 0; s < segments; ++s)
                m->indices.insert(m->indices.end(), {centre, first + s, first + s + 1});
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments,
                            int minorSegments) {
    auto m = std::make_shared<Mesh>("torus");
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    for (int i = 0; i <= majorSegments; ++i) {
        float u = static_cast<float>(i) / majorSegments;
        float theta = u * kTau;
        glm::vec3 radial{std::cos(theta), 0, std::sin(theta)};
        for (int j = 0; j <= minorSegments; ++j) {
            float v = static_cast<float>(j) / minorSegments;
            float phi = v * kTau;
            // The direction around the tube, which is both the normal and the offset from the
            // tube's centre circle.
            glm::vec3 n = radial * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
            Vertex(*m, radial * majorRadius + n * minorRadius, n, {u, v});
        }
    }
    GridIndices(*m, 0, majorSegments, minorSegments);
    return Finish(m);
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("quad");
    glm::vec3 n{0, 0, -1};
    float w = width * 0.5f, h = height * 0.5f;
    uint32_t a = Vertex(*m, {-w, -h, 0}, n, {0, 0});
    uint32_t b = Vertex(*m, {w, -h, 0}, n, {1, 0});
    uint32_t c = Vertex(*m, {w, h, 0}, n, {1, 1});
    uint32_t d = Vertex(*m, {-w, h, 0}, n, {0, 1});
    QuadIndices(*m, a, b, c, d);
    return Finish(m);
}

std::shared_ptr<Mesh> Plane(float width, float length, int widthSegments, int lengthSegments) {
    auto m = std::make_shared<Mesh>("plane");
    widthSegments = std::max(1, widthSegments);
    lengthSegments = std::max(1, lengthSegments);
    for (int r = 0; r <= lengthSegments; ++r) {
        float v = static_cast<float>(r) / lengthSegments;
        for (int c = 0; c <= widthSegments; ++c) {
            float u = static_cast<float>(c) / widthSegments;
            // v is scaled by length over width to keep the texture's proportions: a plane 10 wide
            // and 40 long runs v from 0 to 4. The floor on the width avoids dividing by zero.
            Vertex(*m, {(u - 0.5f) * width, 0, v * length}, {0, 1, 0},
                   {u, v * length / std::max(width, 1e-3f)});
        }
    }
    GridIndices(*m, 0, lengthSegments, widthSegments);
    return Finish(m);
}

std::shared_ptr<Mesh> CurvedStrip(const StripSpec& spec) {
    auto m = std::make_shared<Mesh>("strip");
    const auto& path = spec.path;
    // One point has no direction to sweep along, so the result is a mesh without vertices, not
    // null.
    if (path.size() < 2) return m;
    const int across = std::max(1, spec.acrossSegments);
    float travelled = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) travelled += glm::length(path[i] - path[i - 1]);
        // The direction runs from the previous point to the next, which smooths the bends; at
        // either end the missing neighbour is replaced by the point itself.
        glm::vec3 forward = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
        forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
        glm::vec3 up = i < spec.ups.size() ? spec.ups[i] : glm::vec3(0, 1, 0);
        // Removes the part of up that lies along the path, so the cross-section stands square to
        // it. If nothing is left, up was parallel to the path and world up takes over.
        up = up - forward * glm::dot(up, forward);
        up = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
        glm::vec3 right = glm::cross(up, forward);
        for (int j = 0; j <= across; ++j) {
            float a = static_cast<float>(j) / across - 0.5f;
            // A parabola that is 0 at the rims (a = -0.5 and 0.5) and -depth in the middle, so the
            // path runs level with the rims. With depth 6, a = 0.25 gives -4.5.
            float lift = spec.depth * (4.f * a * a - 1.f);
            // The derivative of lift by distance across the strip. At the right rim with width 30
            // and depth 6 it is 6 * 8 * 0.5 / 30 = 0.8, and the normal leans back towards the
            // middle.
            float slope = spec.width > 0 ? spec.depth * 8.f * a / spec.width : 0.f;
            glm::vec3 p = path[i] + right * (a * spec.width) + up * lift;
            glm::vec3 n = glm::normalize(up - right * slope);
            // v follows the distance travelled, not the point index, so unevenly spaced points do
            // not stretch the texture.
            Vertex(*m, p, n, {a + 0.5f, travelled / std::max(spec.uvLength, 1e-3f)});
        }
    }
    GridIndices(*m, 0, static_cast<int>(path.size()) - 1, across);
    return Finish(m);
}

std::vector<glm::vec3> StraightPath(glm::vec3 from, glm::vec3 to, int segments) {
    segments = std::max(1, segments);
    std::vector<glm::vec3> out;
    out.reserve(segments + 1);
    // Both ends are included, so there is one point more than there are segments.
    for (int i = 0; i <= segments; ++i)
        out.push_back(from + (to - from) * (static_cast<float>(i) / segments));
    return out;
}

std::vector<glm::vec3> LoopPath(glm::vec3 start, float radius, int segments,
                                float sideShiftPerTurn) {
    segments = std::max(3, segments);
    std::vector<glm::vec3> out;
    out.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        float a = t * kTau;
        // A quarter turn in, the point is one radius up and one forward; at half a turn it is 2 *
        // radius straight above the start, apart from the side shift. The shift grows evenly, so
        // the exit lands beside the entry. At the top the path runs backwards and world up points
        // out of the loop, so a strip riding on the inside needs its own ups.
        out.push_back(start + glm::vec3(sideShiftPerTurn * t, radius * (1.f - std::cos(a)),
                                        radius * std::sin(a)));
    }
    return out;
}

}  // namespace engine::meshes
