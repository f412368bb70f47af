/*
 * Turns an image into triangles for the interface mesh. PopulateMesh first settles colour, texture
 * and texture coordinates, with the material overriding the sprite, and then branches by type into
 * a nine-slice grid, a partial fill or a single quad. The branches share one colour and one
 * rounded-corner description, so corners are cut the same way in each. Invisible or zero-sized
 * images return before an element is begun.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Maps a point of the rectangle linearly into the uv range: a quarter of the way across a range of
// 0.5 to 1 gives 0.625. The tiny minimum size avoids a division by zero.
glm::vec2 UvAt(const UiRect& r, const glm::vec4& uv, glm::vec2 p) {
    glm::vec2 t = (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

// Where a ray from the rectangle's centre at `angle` leaves it.
glm::vec2 EdgePoint(const UiRect& r, float angle) {
    glm::vec2 c = r.center(), half = r.size() * 0.5f;
    glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Distances along the ray to the vertical and the horizontal side; the nearer one is where it
    // leaves. For 200 x 100 at 45 degrees they are 141.4 and 70.7, giving the centre plus (50,
    // 50). A ray parallel to a side gets a huge distance, so the other one wins.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// Radians, counterclockwise from the right, with y up.
float StartAngle(Image::FillOrigin origin) {
    switch (origin) {
        case Image::FillOrigin::Right:
            return 0.f;
        case Image::FillOrigin::Top:
            return kPi * 0.5f;
        case Image::FillOrigin::Left:
            return kPi;
        case Image::FillOrigin::Bottom:
            break;
    }
    return -kPi * 0.5f;
}
}  // namespace

UiRect Image::DrawnRect(const UiRect& r) const {
    if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite->aspect();
    float w = r.width, h = r.height;
    // Shrinks the side that is too long and keeps the result centred. A square sprite in a 200 x
    // 100 rectangle is drawn 100 x 100, starting 50 from the left.
    if (w / h > aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    glm::vec2 c = r.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Image::PopulateMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    glm::vec4 col = FinalColor().ToVec4();
    if (col.w <= 0.f) return;
    const UiRect full = ctx.layout.rect;
    if (full.width <= 0 || full.height <= 0) return;
    // Without a sprite the white texture lets the colour through unchanged, which gives a plain
    // coloured rectangle.
    TexturePtr texture = sprite && sprite->texture ? sprite->texture : Texture::White();
    glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    if (material) {
        if (TexturePtr t = material->GetTexture("_MainTex")) {
            glm::vec2 o = material->GetTextureOffset("_MainTex");
            texture = std::move(t);
            uv = {o.x, o.y, 1 + o.x, 1 + o.y};
        }
        if (material->HasColor("_Color")) col *= material->GetColor("_Color").ToVec4();
        // Checked again because the material's colour may have brought the alpha down to zero.
        if (col.w <= 0.f) return;
    }
    mesh.BeginElement(texture, ctx.clipped, ctx.clip);
    mesh.SetTransform(ctx.toScreen);

    UiRect r = type == Type::Simple ? DrawnRect(full) : full;
    // Capped at half the shorter side, beyond which the corner arcs would overlap: a radius of 30
    // on a 100 x 40 image becomes 20.
    float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    glm::vec4 params{0};
    glm::vec4 shape{r.center(), r.size() * 0.5f};
    const glm::vec4* shapePtr = nullptr;
    if (radius > 0.f) {
        params = {radius, static_cast<float>(UiShade::RoundedRect), 0, 0};
        shapePtr = &shape;
    }
    // Used by the radial fan, whose vertices are added singly; it attaches each vertex's offset
    // from the centre and the half size when corners are rounded.
    auto vertex = [&](glm::vec2 p, glm::vec2 texUv) {
        glm::vec4 s =
            shapePtr ? glm::vec4(p.x - shape.x, p.y - shape.y, shape.z, shape.w) : glm::vec4(0);
        return mesh.AddVertex(p, texUv, col, s, params);
    };

    // The border is measured in the sprite's own pixels, so a texture replaced by the material,
    // like a sprite without a border, falls through to the plain quad at the end.
    if (type == Type::Sliced && sprite && sprite->HasBorder() && texture == sprite->texture) {
        float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
        glm::vec4 b = sprite->border / ppu;
        // Borders wider than the rectangle shrink in proportion. Left 30 and right 10 in a width
        // of 20 become 15 and 5, leaving no middle column.
        if (b.x + b.z > r.width) {
            float k = r.width / (b.x + b.z);
            b.x *= k;
            b.z *= k;
        }
        if (b.y + b.w > r.height) {
            float k = r.height / (b.y + b.w);
            b.y *= k;
            b.w *= k;
        }
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        std::array<float, 4> xs{r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        std::array<float, 4> ys{r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        // Uses the sprite's original border, not the scaled b: the cuts in the texture stay put
        // however small the corners are drawn.
        std::array<float, 4> us{uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw,
                                uv.z};
        std::array<float, 4> vs{uv.y, uv.y + sprite->border.y / th, uv.w - sprite->border.w / th,
                                uv.w};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Columns or rows without extent, from a zero border or a squeezed middle, add no
                // quad.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, col, params, shapePtr);
            }
        }
        return;
    }

    if (type == Type::Filled) {
        float fill = std::clamp(fillAmount, 0.f, 1.f);
        if (fill <= 0.f) return;
        if (fillMethod == FillMethod::Radial360) {
            // A full turn needs no fan, as its two ends coincide.
            if (fill >= 1.f) {
                mesh.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, col, params, shapePtr);
                return;
            }
            float dir = fillClockwise ? -1.f : 1.f;
            float start = StartAngle(fillOrigin);
            float sweep = 2.f * kPi * fill;
            // Exact along the straight edges: sample the sweep's ends and every corner inside it.
            std::array<float, 8> steps{};
            int n = 0;
            steps[n++] = 0.f;
            glm::vec2 half = r.size() * 0.5f;
            for (glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y),
                                     glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y)}) {
                float a = std::atan2(corner.y, corner.x);
                // How far into the sweep the corner lies, from 0 to one turn. The added 4 pi keeps
                // fmod's operand positive. From the top going clockwise, a square's top right
                // corner (pi / 4) lies pi / 4 in. The strict comparison below drops corners that
                // coincide with an end.
                float along = std::fmod((a - start) * dir + 4.f * kPi, 2.f * kPi);
                if (along > 0.f && along < sweep) steps[n++] = along;
            }
            steps[n++] = sweep;
            // Corners were collected in a fixed counterclockwise order, which need not match the
            // sweep, and the fan needs them in sequence. At most six values are sorted.
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && steps[j - 1] > steps[j]; --j)
                    std::swap(steps[j - 1], steps[j]);
            glm::vec2 c = r.center();
            uint32_t centre = vertex(c, UvAt(r, uv, c));
            // No corner lies between neighbouring steps, so each outer edge follows a side
            // exactly. A quarter fill of a square from the top takes two triangles, meeting at the
            // corner.
            for (int i = 0; i + 1 < n; ++i) {
                glm::vec2 p0 = EdgePoint(r, start + dir * steps[i]);
                glm::vec2 p1 = EdgePoint(r, start + dir * steps[i + 1]);
                uint32_t a = vertex(p0, UvAt(r, uv, p0));
                uint32_t b = vertex(p1, UvAt(r, uv, p1));
                mesh.AddTriangle(centre, a, b);
            }
            return;
        }
        // Coordinates are taken relative to r, so the fill uncovers the sprite instead of
        // squeezing it. With fill 0.25 from the right and a width of 200, part starts at 150 and
        // shows u from 0.75 to 1. The rounded shape also stays that of r.
        UiRect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fill;
            if (fillOrigin == FillOrigin::Right) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * fill;
            if (fillOrigin == FillOrigin::Top) part.y = r.y + r.height - part.height;
        }
        mesh.AddQuad(part.min(), part.max(), UvAt(r, uv, part.min()), UvAt(r, uv, part.max()), col,
                     params, shapePtr);
        return;
    }

    // Reached by Simple images and by Sliced ones that could not be sliced.
    mesh.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, col, params, shapePtr);
}

}  // namespace engine
