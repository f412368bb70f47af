#pragma once
// Paints the game's own art into textures: shapes given as signed distances (negative inside),
// anti-aliased by their distance to the edge, blended over what is already there. Coordinates
// are texture pixels with y up, the way textures store them.

#include <functional>
#include <glm/glm.hpp>

#include "engine/render/texture.hpp"

namespace art {

using engine::Color;
using Sdf = std::function<float(glm::vec2)>;

// Shapes.
float SdCircle(glm::vec2 p, glm::vec2 centre, float radius);
float SdRoundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius);
float SdCapsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// A convex or concave polygon, points in order.
float SdPolygon(glm::vec2 p, const glm::vec2* points, int count);
float SdStar(glm::vec2 p, glm::vec2 centre, float outer, float inner, int points);
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}

class Painter {
public:
    explicit Painter(engine::Texture& target) : t_(target) {}

    // Fills the shape inside `bounds` (x, y, w, h in pixels) with a colour; `softness` widens the
    // edge (a shadow is a soft shape).
    void Fill(const Sdf& shape, glm::vec4 bounds, Color color, float softness = 1.f);
    // The same with a colour per pixel.
    void Fill(const Sdf& shape, glm::vec4 bounds, const std::function<Color(glm::vec2)>& paint,
              float softness = 1.f);
    // Sets every pixel of a region (no blending).
    void Set(glm::vec4 bounds, const std::function<Color(glm::vec2)>& paint);
    void Clear(glm::vec4 bounds, Color color = {0, 0, 0, 0});

private:
    void Blend(int x, int y, Color c, float coverage);
    engine::Texture& t_;
};

// Smooth value noise that repeats every `period` units, 0..1; layered for detail.
float TiledNoise(glm::vec2 p, int period, uint32_t seed);
float TiledFbm(glm::vec2 p, int period, int octaves, uint32_t seed);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // darker below 1, lighter above

}  // namespace art
