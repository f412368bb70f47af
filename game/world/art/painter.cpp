/*
 * Turns shape functions into pixels on the CPU and supplies the noise and colour helpers that
 * painting code mixes in. A filled shape goes through Fill, which samples the distance at each
 * pixel centre, turns it into coverage and hands the colour to Blend; Set skips both steps and
 * overwrites. Later fills land on top of earlier ones, so call order is layer order. The noise
 * keeps no state: the same position, period and seed give the same value.
 */
#include "game/world/art/painter.hpp"

#include <algorithm>
#include <cmath>

namespace art {

float SdCircle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float SdRoundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    radius = std::min(radius, std::min(half.x, half.y));
    glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float SdCapsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 pa = p - a, ba = b - a;
    // The floor on the divisor covers a equal to b: h becomes 0 and the capsule is a circle round
    // a.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - radius;
}

float SdPolygon(glm::vec2 p, const glm::vec2* v, int n) {
    // Squared distance until the return, which takes a single root. Reading v[0] here means n must
    // be at least 1.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b =
            w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Each edge that a sideways ray from p crosses flips the sign, so an odd number of
        // crossings leaves s negative, meaning inside, for concave outlines too.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdStar(glm::vec2 p, glm::vec2 centre, float outer, float inner, int points) {
    glm::vec2 v[32];
    // The cap of 16 points gives 32 vertices, exactly what v holds.
    int n = std::clamp(points, 3, 16) * 2;
    for (int i = 0; i < n; ++i) {
        float a =
            3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / static_cast<float>(n / 2);
        float r = i % 2 == 0 ? outer : inner;
        v[i] = centre + glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    return SdPolygon(p, v, n);
}

void Painter::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= t_.width() || y >= t_.height()) return;
    float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0.f) return;
    engine::Rgba8& px = t_.pixels()[static_cast<size_t>(y) * t_.width() + x];
    Color dst = engine::FromRgba8(px);
    float outA = a + dst.a * (1.f - a);
    Color out;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha:
    // half-opaque paint over a half-opaque pixel gives alpha 0.75, with two thirds of the colour
    // from the paint.
    if (outA > 1e-6f) {
        out.r = (c.r * a + dst.r * dst.a * (1.f - a)) / outA;
        out.g = (c.g * a + dst.g * dst.a * (1.f - a)) / outA;
        out.b = (c.b * a + dst.b * dst.a * (1.f - a)) / outA;
    }
    out.a = outA;
    px = engine::ToRgba8(out);
}

void Painter::Fill(const Sdf& shape, glm::vec4 b, Color color, float softness) {
    Fill(
        shape, b, [color](glm::vec2) { return color; }, softness);
}

void Painter::Fill(const Sdf& shape, glm::vec4 b, const std::function<Color(glm::vec2)>& paint,
                   float softness) {
    int x0 = std::max(0, static_cast<int>(std::floor(b.x))),
        y0 = std::max(0, static_cast<int>(std::floor(b.y)));
    int x1 = std::min(t_.width(), static_cast<int>(std::ceil(b.x + b.z)));
    int y1 = std::min(t_.height(), static_cast<int>(std::ceil(b.y + b.w)));
    float soft = std::max(softness, 1e-3f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            glm::vec2 p{x + 0.5f, y + 0.5f};
            float d = shape(p);
            // At softness 1 the edge ramps over one pixel: d of -0.5 is full, 0 is half, 0.5 is
            // nothing.
            float coverage = std::clamp(0.5f - d / soft, 0.f, 1.f);
            if (coverage > 0.f) Blend(x, y, paint(p), coverage);
        }
    }
    t_.MarkChanged();
}

void Painter::Set(glm::vec4 b, const std::function<Color(glm::vec2)>& paint) {
    int x0 = std::max(0, static_cast<int>(b.x)), y0 = std::max(0, static_cast<int>(b.y));
    int x1 = std::min(t_.width(), static_cast<int>(b.x + b.z)),
        y1 = std::min(t_.height(), static_cast<int>(b.y + b.w));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            t_.pixels()[static_cast<size_t>(y) * t_.width() + x] =
                engine::ToRgba8(paint({x + 0.5f, y + 0.5f}));
    t_.MarkChanged();
}

void Painter::Clear(glm::vec4 b, Color color) {
    Set(b, [color](glm::vec2) { return color; });
}

namespace {
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

float TiledNoise(glm::vec2 p, int period, uint32_t seed) {
    period = std::max(1, period);
    glm::vec2 i = glm::floor(p), f = p - i;
    auto at = [&](int dx, int dy) {
        // C++ remainders keep the sign, hence the second one: with period 4, cell -1 gives -1,
        // then 3, the same corner as cell 3.
        int x = ((static_cast<int>(i.x) + dx) % period + period) % period;
        int y = ((static_cast<int>(i.y) + dy) % period + period) % period;
        return Hash(x, y, seed);
    };
    glm::vec2 u = f * f * (glm::vec2(3.f) - 2.f * f);
    float a = at(0, 0), b = at(1, 0), c = at(0, 1), d = at(1, 1);
    return a + (b - a) * u.x + (c - a) * u.y + (a - b - c + d) * u.x * u.y;
}

float TiledFbm(glm::vec2 p, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * TiledNoise(p, period, seed + static_cast<uint32_t>(o) * 17u);
        norm += amp;
        // Doubling position and period together keeps each octave repeating over the same original
        // span.
        p *= 2.f;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / std::max(norm, 1e-6f);
}

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, std::clamp(t, 0.f, 1.f));
}

Color Shade(Color c, float f) {
    if (f < 1.f) return {c.r * f, c.g * f, c.b * f, c.a};
    // From 1 up, the factor is a share of the way to white: 1.12 moves each channel 12 percent,
    // and 2 or more is plain white.
    float k = std::clamp(f - 1.f, 0.f, 1.f);
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace art
